#include "game/boot/ShowLogo.h"

#include "engine/core/Log.h"
#include "game/content/Resource2Config.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/boot/BootScenes.h"
#include "game/play/UiKit.h"

void ShowLogo::Start() {
  StartTask(Run(engine::Ref<ShowLogo>(this)));
}

void ShowLogo::OnDestroy() {
  if (videoPlayer) {
    videoPlayer->loopPointReached.Remove(this, &ShowLogo::OnClipEnd);
    videoPlayer->errorReceived.Remove(this, &ShowLogo::OnClipError);
    videoPlayer->prepareCompleted.Remove(this, &ShowLogo::OnClipReady);
  }
  engine::Tween::Kill(this);
}

engine::Task ShowLogo::Run(engine::Ref<ShowLogo> self) {
  co_await engine::NextFrame();
  if (!self) co_return;
  engine::VideoPlayer* player = self->videoPlayer.get();
  if (!player) {
    self->FadeOut();
    co_return;
  }
  player->loopPointReached.AddOnce(self.get(), &ShowLogo::OnClipEnd);
  player->errorReceived.AddOnce(self.get(), &ShowLogo::OnClipError);
  player->prepareCompleted.AddOnce(self.get(), &ShowLogo::OnClipReady);
  if (player->isPrepared()) self->OnClipReady(player);
  // Play prepares a clip that is not prepared yet and starts as soon as it is.
  player->Play();
}

// The clip's picture shows once it has a frame: an image without one
// would draw a white flash.
void ShowLogo::OnClipReady(engine::VideoPlayer* player) {
  if (engine::ui::Image* img = player ? player->targetImage() : nullptr) img->SetAlpha(1);
}

void ShowLogo::OnClipEnd(engine::VideoPlayer*) {
  FadeOut();
}

void ShowLogo::OnClipError(engine::VideoPlayer*, const std::string& why) {
  engine::LogWarning("Intro clip not shown: " + why);
  FadeOut();
}

void ShowLogo::FadeOut() {
  if (fading_) return;
  fading_ = true;
  auto load = [] { engine::SceneManager::LoadSceneAsync(boot::kLoadingScene); };
  engine::ui::Image* img = image.get();
  if (!img) {
    load();
    return;
  }
  engine::Ref<engine::ui::Image> target(img);
  engine::Tween::Value(img->color().a, 1.0f, kFadeSeconds,
                       [target](float a) {
                         if (target) target->SetAlpha(a);
                       })
      .SetTarget(this)
      .SetEase(engine::Ease::Linear)
      .OnComplete(load);
}

namespace boot {
namespace {

// Put away once drawn: what it left behind (pictures, glyphs, GPU state)
// is what was wanted, and drawing it again every frame of the intro would
// only cost the GPU.
class DrawnOnce : public engine::Component {
 protected:
  void Update() override {
    if (++frames_ > 1) gameObject()->SetActive(false);
  }

 private:
  int frames_ = 0;
};

}  // namespace

void BuildIntro(engine::Scene) {
  Resource2Config::EnsureConfigured();
  auto* root = engine::GameObject::Create("Intro");
  root->AddComponent<engine::ui::Canvas>();
  auto* back = play_ui::FillNode(root, "Black");
  back->AddComponent<engine::ui::Image>()->SetColor(engine::Color{0, 0, 0, 1});
  // The clip keeps its 9:16 shape on any screen: centred, full width.
  auto* clip = play_ui::Node(root, "Clip", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  auto* clipImage = clip->AddComponent<engine::ui::Image>();
  clipImage->SetPreserveAspect(true);
  clipImage->SetAlpha(0);  // until the clip has its first frame
  auto* fade = play_ui::FillNode(root, "Fade")->AddComponent<engine::ui::Image>();
  fade->SetColor(engine::Color{0.05f, 0.16f, 0.13f, 0});  // the loading screen's colour

  if (engine::VideoPlayer::PlaysOverDisplay()) {
    // The loading screen comes next: its look is built and drawn once here,
    // beneath the black and the page's clip, so its pictures, glyphs and
    // GPU state are ready when it opens after the fade. Nothing of it shows.
    auto* look = engine::GameObject::Create("LoadingLook");
    BuildLoadingScreen(look);
    look->GetComponent<engine::ui::Canvas>()->SetSortingOrder(-1);
    look->AddComponent<DrawnOnce>();
  }

  auto* logo = root->AddComponent<ShowLogo>();
  auto* player = clip->AddComponent<engine::VideoPlayer>();
  player->SetClipPath(engine::VideoPlayer::BuiltinClipPath(ShowLogo::kClip));
  player->SetTargetImage(clipImage);
  logo->videoPlayer = player;
  logo->image = fade;
}

}  // namespace boot
