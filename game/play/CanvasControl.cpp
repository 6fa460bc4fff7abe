#include "game/play/CanvasControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/play/GameControl.h"
#include "game/play/Helper.h"
#include "game/play/HudLayout.h"
#include "game/play/UiTweens.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/GameConfig.h"
#include "game/progress/GameController.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/util/Async.h"

namespace {
MenuCanvasManager* Menu() {
  return MenuCanvasManager::Instance();
}

// "GroupName-N": the chapter and the level's place in it, counted from 1.
std::string LevelName(int mapId) {
  std::shared_ptr<GroupData> chapter = CurrentChapter::Get();
  if (!chapter || !chapter->Contains(mapId)) {
    // The current chapter should hold the level; if it does not, name the
    // level after the chapter that does rather than show a position 0.
    if (auto holder = GameConfig::Instance()->getGroupWithMapId(mapId)) chapter = holder;
  }
  if (!chapter) return std::to_string(mapId);
  const auto& maps = chapter->lstMaps;
  const auto at = std::find(maps.begin(), maps.end(), mapId);
  return chapter->GroupName + "-" + std::to_string(at - maps.begin() + 1);
}
}  // namespace

bool CanvasControl::HasNotch() {
  bool notch = false;
  Norvix::QEL::GameController::Instance()->RequestCheckTypeIphoneX([&](bool n) { notch = n; });
  return notch;
}

// Enabling ---------------------------------------------------------------------

void CanvasControl::OnEnable() {
  GameControl* control = GameControl::Instance();
  InitMap(control->GetCurrentMapId(), control->GetListCard());
  control->OnEnd.AddOnce(this, &CanvasControl::OnEnd);
  control->BackToHome.AddOnce(this, &CanvasControl::OnBackToHome);
  control->OnStarChanged.AddOnce(this, &CanvasControl::UpdateStar);
  control->ClearMapShuffle.AddOnce(this, &CanvasControl::ClearMapShffle);
  // A level loaded while the HUD stays shown (restart from the pause
  // screen, a level picked during play) re-initialises it like an enabling.
  control->InitMap.AddOnce(this, &CanvasControl::InitMap);
  MenuCanvasManager::OnKeyBack.AddOnce(this, &CanvasControl::OnBackKey);
  ShowBottomButton(true, true);
  ShowTopInfo(true);
}

void CanvasControl::OnDisable() {
  GameControl* control = GameControl::Instance();
  control->OnEnd.Remove(this, &CanvasControl::OnEnd);
  control->BackToHome.Remove(this, &CanvasControl::OnBackToHome);
  control->OnStarChanged.Remove(this, &CanvasControl::UpdateStar);
  control->ClearMapShuffle.Remove(this, &CanvasControl::ClearMapShffle);
  control->ShuffleAnimComplete.Remove(this, &CanvasControl::ShuffleAnimComplete);
  control->InitMap.Remove(this, &CanvasControl::InitMap);
  MenuCanvasManager::OnKeyBack.Remove(this, &CanvasControl::OnBackKey);
}

void CanvasControl::InitMap(int mapid, const CardList&) {
  SetEnableGamePlay(true);
  StopTimeUpdater();
  routineUpdateTimePlayed = StartTask(UpdateTimePlayed());
  GameControl* control = GameControl::Instance();
  if (vsStar) {
    vsStar->SetState(0, true);
    vsStar->SetState(control->GetCurrentStar());
  }
  if (txtMapName) txtMapName->SetText(LevelName(mapid));
  if (txtTimeSucjection)
    txtTimeSucjection->SetText("NO ITEMS & IN " +
                               Helper::getTimeFormat(control->GetTimeSucjection()));
  // A banner left over from a shuffle of the previous board goes away.
  if (reshuffleGroup) {
    engine::Tween::Kill(reshuffleGroup->gameObject());
    reshuffleGroup->gameObject()->SetActive(false);
  }
}

engine::Task CanvasControl::UpdateTimePlayed() {
  while (true) {
    if (txtTime) txtTime->SetText(Helper::getTimeFormat(GameControl::Instance()->GetTimePlayed()));
    co_await engine::WaitForSecondsRealtime(1.0f);
  }
}

void CanvasControl::StopTimeUpdater() {
  if (routineUpdateTimePlayed.IsRunning()) StopTask(routineUpdateTimePlayed);
}

void CanvasControl::SetEnableGamePlay(bool isActive) {
  for (auto& go : gameplayActiveObjects)
    if (go) go->SetActive(isActive);
}

// Bars ------------------------------------------------------------------------------

void CanvasControl::ShowTopInfo(bool isShow) {
  if (!rectTopRoot) return;
  const bool notch = HasNotch();
  const float shown = notch ? kTopShownYNotch : kTopShownY;
  float hidden = notch ? kTopHiddenYNotch : kTopHiddenY;
  // The landscape panel is taller than the bar: it hides that much higher.
  if (hud_layout::Current() == hud_layout::Shape::Landscape) hidden += hud_layout::kInfoSize.y;
  play_ui::SetAnchoredY(rectTopRoot.get(), isShow ? hidden : shown);
  engine::Tween::Kill(TWEEN_SHOWTOP);
  play_ui::TweenAnchoredY(rectTopRoot.get(), isShow ? shown : hidden, kTopSlideTime)
      .SetId(TWEEN_SHOWTOP);
}

void CanvasControl::ShowBottomButton(bool isShow, bool force) {
  isShowBottom = isShow;
  if (vsBottom) vsBottom->SetState(isShow ? 1 : 0, force);
}

void CanvasControl::UpdateStar() {
  if (vsStar) vsStar->SetState(GameControl::Instance()->GetCurrentStar());
}

void CanvasControl::OnEnd() {
  ShowBottomButton(false);
  ShowTopInfo(false);
  StopTimeUpdater();
}

void CanvasControl::OnBackToHome() {
  OnEnd();
}

// The automatic-shuffle banner ---------------------------------------------------------

void CanvasControl::ClearMapShffle(bool isAutoShffle) {
  if (!isAutoShffle || !reshuffleGroup) return;
  engine::Tween::Kill(reshuffleGroup->gameObject());
  reshuffleGroup->SetAlpha(0);
  reshuffleGroup->gameObject()->SetActive(true);
  play_ui::TweenGroupAlpha(reshuffleGroup.get(), 1, kBannerFadeTime);
  GameControl::Instance()->ShuffleAnimComplete.AddOnce(this, &CanvasControl::ShuffleAnimComplete);
}

void CanvasControl::ShuffleAnimComplete() {
  GameControl::Instance()->ShuffleAnimComplete.Remove(this, &CanvasControl::ShuffleAnimComplete);
  if (!reshuffleGroup) return;
  engine::Ref<engine::ui::FadingGroup> group = reshuffleGroup;
  engine::Tween::Kill(group->gameObject());
  play_ui::TweenGroupAlpha(group.get(), 0, kBannerFadeTime).OnComplete([group] {
    if (group) group->gameObject()->SetActive(false);
  });
}

// Buttons ------------------------------------------------------------------------------------

void CanvasControl::OnHint_Click() {
  GameControl::Instance()->NotifyHint_Click();
}
void CanvasControl::OnUndo_Click() {
  GameControl::Instance()->NotifyUndo_Click();
}
void CanvasControl::OnShuffle_Click() {
  GameControl::Instance()->NotifyShuffle_Click();
}
void CanvasControl::LoadTool() {
  GameControl::Instance()->LoadTool();
}

void CanvasControl::NotifyPause_Click() {
  isPause = GameControl::Instance()->NotifyPause();
  Menu()->SetViewState(MenuViewState::Pause);
  isPausing = true;
}

void CanvasControl::Continue() {
  if (isPausing) {
    isPausing = false;
    const int n = timeCountPause++;
    const bool withAd = n % 3 == 0;
    Analytics::SendEvent("resume", {"ads", withAd ? "1" : "0"});
    if (withAd) {
      engine::Ref<CanvasControl> self(this);
      adsCloseAction = [self] {
        if (self) self->FinishContinue();
      };
      AdsManager::Instance()->ShowInterstitial([self] {
        if (!self) return;
        auto action = self->adsCloseAction;
        if (!gc::Async::Call(action, 0)) action();
      });
      return;
    }
  }
  FinishContinue();
}

void CanvasControl::FinishContinue() {
  GameControl* control = GameControl::Instance();
  if (!isPause && control->isPause()) control->NotifyUnPause();
  Menu()->SetViewState(MenuViewState::GamePlay);
}

void CanvasControl::OnBackKey() {
  if (Menu()->viewState() != MenuViewState::GamePlay) {
    Continue();
  } else {
    isPausing = false;
    NotifyPause_Click();
  }
}

void CanvasControl::OnApplicationPause(bool paused) {
  // Already on the pause screen: pausing again would record the clock as
  // paused by the player and keep it stopped after Continue.
  if (paused && !isPausing) NotifyPause_Click();
}

void CanvasControl::OnHome_Click(bool showAds) {
  if (isPausing) {
    isPausing = false;
    ++timeCountPause;
  } else if (showAds) {
    isPausing = false;
    engine::LogError("Show ads");
  } else {
    engine::LogError("Not show ads!");
  }
  GameControl::Instance()->NotifyHome_Click();
}

void CanvasControl::ReStart() {
  GameControl::Instance()->NotifyRestart(false);
  isPausing = false;
}

void CanvasControl::RestartWithRandom() {
  if (isPausing) {
    isPausing = false;
    Analytics::SendEvent("replay");
  }
  GameControl::Instance()->NotifyRestart(false);
}

void CanvasControl::ReplayDeal() {
  isPausing = false;
  GameControl::Instance()->NotifyReplayDeal();
}
