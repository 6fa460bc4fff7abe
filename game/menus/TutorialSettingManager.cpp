#include "game/menus/TutorialSettingManager.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "game/menus/MenuProgress.h"
#include "game/menus/PopupManager.h"
#include "game/play/UiTweens.h"

namespace {
void SetTappable(engine::ui::FadingGroup* group, bool tappable) {
  if (!group) return;
  group->SetInteractable(tappable);
  group->SetBlocksRaycasts(tappable);
}
}  // namespace

void TutorialSettingManager::Awake() {
  Progress()->OnPlayTutorialSetting.AddOnce(this, &TutorialSettingManager::OnPlayTutorialSetting);
  Progress()->OnCompletedTutorialSetting.AddOnce(
      this, &TutorialSettingManager::OnCompletedTutorialSetting);
}

void TutorialSettingManager::OnDestroy() {
  Progress()->OnPlayTutorialSetting.Remove(this, &TutorialSettingManager::OnPlayTutorialSetting);
  Progress()->OnCompletedTutorialSetting.Remove(
      this, &TutorialSettingManager::OnCompletedTutorialSetting);
}

// Taps ------------------------------------------------------------------------------------

void TutorialSettingManager::activeCanvas(engine::ui::FadingGroup* canvasActive) {
  for (auto& group : canvasGroupSetting)
    SetTappable(group.get(), !canvasActive || group.get() == canvasActive);
}

void TutorialSettingManager::disableCanvas() {
  for (auto& group : canvasGroupSetting) SetTappable(group.get(), false);
}

// The text box ----------------------------------------------------------------------------

void TutorialSettingManager::ResetColor() {
  if (txtTutorialText) txtTutorialText->SetAlpha(0);
}

void TutorialSettingManager::beginTutorial() {
  if (!tutorialTextRoot) return;
  tutorialTextRoot->gameObject()->SetActive(true);
  engine::Tween::Kill(tutorialTextRoot->gameObject());
  play_ui::TweenGroupAlpha(tutorialTextRoot.get(), 1, kFadeTime);
  if (txtTutorialText) {
    engine::Tween::Kill(txtTutorialText->gameObject());
    play_ui::TweenGraphicAlpha(txtTutorialText.get(), 1, kFadeTime).SetDelay(kFadeTime);
  }
}

void TutorialSettingManager::endTutorial() {
  if (!tutorialTextRoot) return;
  engine::Ref<engine::ui::FadingGroup> root = tutorialTextRoot;
  engine::Tween::Kill(root->gameObject());
  play_ui::TweenGroupAlpha(root.get(), 0, kFadeTime).OnComplete([root] {
    if (root) root->gameObject()->SetActive(false);
  });
}

// Steps -------------------------------------------------------------------------------------

void TutorialSettingManager::OnPlayTutorialSetting(Step step) {
  running_.Stop();
  playing_ = true;
  if (step == Step::FocusSetting)
    running_ = StartTask(FocusSetting(true));
  else
    running_ = StartTask(FocusCustomization());
}

// Where the spotlight must sit to be on `target`: a point of the
// spotlight's parent, whose centre is the screen's.
engine::Vec2 TutorialSettingManager::SpotPositionOf(engine::ui::RectTransform* target) const {
  engine::ui::RectTransform* parent =
      backGroundTutorial ? backGroundTutorial->parentRect() : nullptr;
  if (!target || !parent) return {};
  return parent->CanvasToLocal(target->canvasRect().center());
}

engine::Task TutorialSettingManager::FocusSetting(bool withText) {
  if (withText) {
    if (txtTutorialText) txtTutorialText->SetText(kText);
    ResetColor();
    if (tutorialTextRoot) tutorialTextRoot->SetAlpha(0);
  }
  disableCanvas();
  if (withText) {
    co_await engine::WaitForSeconds(kWaitBeforeText);
    beginTutorial();
    Progress()->RequestPassTutorialSetting();
  }
  if (!backGroundTutorial) co_return;
  engine::ui::RectTransform* spot = backGroundTutorial.get();
  engine::Tween::Kill(spot->gameObject());
  spot->gameObject()->SetActive(true);
  spot->SetAnchoredPosition({0, 0});
  spot->transform()->SetLocalScale({kSpotStartScale, kSpotStartScale, 1});
  engine::Tween::Scale(spot->transform(), kSpotScale, kSpotTime);
  engine::Ref<engine::ui::RectTransform> s(spot);
  // The flag outlives this task if the tutorial is restarted meanwhile.
  auto arrived = std::make_shared<bool>(false);
  engine::Tween::To([s] { return s ? s->anchoredPosition() : engine::Vec2{}; },
                    [s](engine::Vec2 v) {
                      if (s) s->SetAnchoredPosition(v);
                    },
                    SpotPositionOf(btnSetting.get()), kSpotTime)
      .SetTarget(spot->gameObject())
      .OnComplete([arrived] { *arrived = true; });
  // Polled rather than awaited with a capturing predicate: g++ 12 destroys
  // a co_await operand's captures twice.
  while (!*arrived) co_await engine::NextFrame();
  activeCanvas(settingCanvas.get());
}

engine::Task TutorialSettingManager::FocusCustomization() {
  activeCanvas(customizatioCanvas.get());
  if (!backGroundTutorial) co_return;
  backGroundTutorial->gameObject()->SetActive(true);
  for (float t = 0; t < kSpotTime; t += engine::Time::deltaTime()) {
    backGroundTutorial->SetAnchoredPosition(SpotPositionOf(btnCustomization.get()));
    co_await engine::NextFrame();
  }
}

void TutorialSettingManager::OnCompletedTutorialSetting() {
  running_.Stop();
  playing_ = false;
  if (backGroundTutorial) {
    engine::Tween::Kill(backGroundTutorial->gameObject());
    backGroundTutorial->gameObject()->SetActive(false);
  }
  activeCanvas(nullptr);
  endTutorial();
}

// Developer keys ----------------------------------------------------------------------------------

void TutorialSettingManager::Update() {
  if (!PopupManager::DeveloperKeys()) return;
  if (engine::Input::GetKeyDown(engine::Key::K)) {
    running_.Stop();
    playing_ = true;
    running_ = StartTask(FocusSetting(false));
  }
  if (engine::Input::GetKeyDown(engine::Key::L)) OnPlayTutorialSetting(Step::FocusCustomization);
}
