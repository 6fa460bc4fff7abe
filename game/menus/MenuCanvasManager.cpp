#include "game/menus/MenuCanvasManager.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/menus/KeyboardPlay.h"
#include "game/menus/MenuProgress.h"
#include "game/menus/PopupManager.h"
#include "game/play/GameControl.h"
#include "game/play/UIEnd.h"
#include "game/play/UiTweens.h"
#include "game/progress/GameConfig.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/util/Async.h"

namespace {
constexpr const char* kEndScreenCall = "MENU_SHOW_END";
constexpr const char* kSafeAreaCall = "MENU_SAFE_AREA";
}  // namespace

// Start-up ------------------------------------------------------------------------------

void MenuCanvasManager::OnEnable() {
  if (auto* app = engine::App::Current()) app->SetTargetFrameRate(60);
  GameControl* control = GameControl::Instance();
  control->InitMap.AddOnce(this, &MenuCanvasManager::InitMap);
  control->OnEnd.AddOnce(this, &MenuCanvasManager::OnEnd);
  control->BackToHome.AddOnce(this, &MenuCanvasManager::BackToHome);
  control->OnTutorialDone.AddOnce(this, &MenuCanvasManager::OnTutorialDone);
  Progress()->OnOpenRewardPopup.AddOnce(this, &MenuCanvasManager::OnOpenRewardPopup);

  const bool tutorialDue = control->IsTutorial();
  if (tutorialDue) PlayerServices::Instance()->CurrentTileSetId(kTutorialTileSet);
  if (startLevel > 0) {
    StartTask(LoadFirstLevel(GameConfig::Instance()->getGroupWithMapId(startLevel), startLevel));
  } else if (tutorialDue) {
    auto first = GameConfig::Instance()->getGroup(1);
    if (first && !first->lstMaps.empty()) StartTask(LoadFirstLevel(first, first->lstMaps.front()));
  } else {
    SetViewState(MenuViewState::ClickToPlay);
  }

  if (PlayerPrefs::GetInt(PlayerPrefs::Keys::installation) == 0) {
    PlayerPrefs::SetInt(PlayerPrefs::Keys::installation, 1);
    Analytics::SendEvent("installation");
  }
  engine::Ref<engine::Component> area = safeArea;
  auto enableSafeArea = [area] {
    if (area) area->SetEnabled(true);
  };
  if (!gc::Async::Call(enableSafeArea, kSafeAreaDelay, kSafeAreaCall)) enableSafeArea();
}

void MenuCanvasManager::OnDisable() {
  GameControl* control = GameControl::Instance();
  control->InitMap.Remove(this, &MenuCanvasManager::InitMap);
  control->OnEnd.Remove(this, &MenuCanvasManager::OnEnd);
  control->BackToHome.Remove(this, &MenuCanvasManager::BackToHome);
  control->OnTutorialDone.Remove(this, &MenuCanvasManager::OnTutorialDone);
  Progress()->OnOpenRewardPopup.Remove(this, &MenuCanvasManager::OnOpenRewardPopup);
  CancelEndScreen();
}

void MenuCanvasManager::Start() {
  engine::Input::SetMultiTouchEnabled(false);
  StartTask(ShowPlayButton(GameControl::Instance()->IsTutorial()));
}

// The level of the start-up, two frames after the menus came up (the
// scenes around them are awake by then), from its own chapter.
engine::Task MenuCanvasManager::LoadFirstLevel(std::shared_ptr<GroupData> chapter, int mapId) {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  if (chapter) curChapter = chapter;
  GameControl::Instance()->NotifyLoadMap(mapId);
}

engine::Task MenuCanvasManager::ShowPlayButton(bool tutorialDue) {
  for (int i = 0; i < kPlayButtonFrames; ++i) co_await engine::NextFrame();
  if (btnPlay) {
    play_ui::TweenAnchoredY(btnPlay.get(), kPlayButtonY, kPlayButtonTime);
    btnPlay->gameObject()->SetActive(true);
  }
  if (objBtnPlay) objBtnPlay->SetActive(!tutorialDue);
}

// Screens and popups ------------------------------------------------------------------------

void MenuCanvasManager::SetViewState(MenuViewState state) {
  engine::Log("SetViewState: " + ToString(state));
  if (state == MenuViewState::Settings)
    Progress()->RequestUpdateTutorial(
        Norvix::QEL::GameController::TutorialAction::ClickButtonCustomziation);
  viewState_ = state;
  if (auto* vs = vsViewState.get(); vs && vs->IndexOf(ToString(state)) >= 0)
    vs->SetState(ToString(state));
  if (state == MenuViewState::Chapter || state == MenuViewState::Level ||
      state == MenuViewState::Pause)
    AdsManager::Instance()->ShowBanner();
  else
    AdsManager::Instance()->HideBanner();
}

PopupState MenuCanvasManager::popupState() const {
  return popupManager ? popupManager->popupState() : popupState_;
}

void MenuCanvasManager::SetPopupState(PopupState state) {
  popupState_ = state;
  if (popupManager) popupManager->setPopupState(state);
}

bool MenuCanvasManager::CompareList(const engine::GameObject* source,
                                    const std::vector<engine::GameObject*>& objects) {
  return std::find(objects.begin(), objects.end(), source) != objects.end();
}

// Buttons --------------------------------------------------------------------------------------

void MenuCanvasManager::OnClickPlay() {
  Progress()->RequestSetPopupChapter(true);
  SetViewState(MenuViewState::Chapter);
}

void MenuCanvasManager::OnInfoClick() {
  SetViewState(MenuViewState::Settings);
}

void MenuCanvasManager::OnSelectChapter(int chapterId) {
  auto chapter = GameConfig::Instance()->getGroup(chapterId);
  if (!chapter) {
    engine::LogError("Error group " + std::to_string(chapterId));
    return;
  }
  curChapter = chapter;
  Progress()->RequestSetPopupChapter(false);
  Progress()->RequestSetSelectLevel(true);
  SetViewState(MenuViewState::Level);
}

void MenuCanvasManager::BackFromSettings() {
  bool toChapter = false, toLevel = false;
  Progress()->RequestCheckPopupChapter([&](bool b) { toChapter = b; });
  Progress()->RequestCheckSelectLevel([&](bool b) { toLevel = b; });
  SetViewState(toChapter ? MenuViewState::Chapter
               : toLevel ? MenuViewState::Level
                         : MenuViewState::GamePlay);
}

// The controller's events -----------------------------------------------------------

void MenuCanvasManager::InitMap(int, const CardList&) {
  CancelEndScreen();
  Progress()->RequestSetSelectLevel(false);
  SetViewState(GameControl::Instance()->IsTutorial() ? MenuViewState::Tutorial
                                                     : MenuViewState::GamePlay);
}

void MenuCanvasManager::OnEnd() {
  engine::Ref<MenuCanvasManager> self(this);
  auto show = [self] {
    if (!self) return;
    if (UIEnd* end = self->uiEnd.get()) end->RefreshUI();
    self->SetViewState(MenuViewState::End);
  };
  if (!gc::Async::Call(show, kEndScreenDelay, kEndScreenCall)) show();
}

void MenuCanvasManager::BackToHome() {
  CancelEndScreen();
  Progress()->RequestSetSelectLevel(true);
  SetViewState(MenuViewState::Level);
}

void MenuCanvasManager::OnTutorialDone() {
  SetViewState(MenuViewState::GamePlay);
}

// The mediator announces a reward; the popup itself listens to the same event.
void MenuCanvasManager::OnOpenRewardPopup(const ThemePreviewItem&, bool) {
  SetPopupState(PopupState::RewardItem);
}

// A level left (home) or replaced (restart, next) before its end screen came
// up must not be followed by that end screen.
void MenuCanvasManager::CancelEndScreen() {
  gc::Async::Kill(kEndScreenCall);
}

// Device back key and application state -----------------------------------------------

void MenuCanvasManager::Update() {
  if (!engine::Input::GetKeyUp(engine::Key::Escape)) return;
  if (KeyboardPlay::HelpShown()) return;  // the key closes the help card instead
  Progress()->RequestCheckTutorialSetting([] { OnKeyBack.Raise(); });
}

void MenuCanvasManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  PlayerServices::Instance()->SaveModel();
  engine::Log("save data");
}

void MenuCanvasManager::OnApplicationQuit() {
  PlayerServices::Instance()->SaveModel();
  // A level left by quitting is continued at the next start, clock included.
  GameControl::Instance()->SaveLevelInPlay();
  engine::Log("save data1");
}
