// The in-level HUD: level name, stars, running time and the time allowance
// in the top bar; hint, undo, shuffle and pause in the bottom bar; the
// automatic-shuffle banner. It forwards the buttons to the game controller,
// follows the controller's events, and handles pausing (the pause screen,
// the device back key, the application going to the background) with the
// occasional full-screen ad on resuming.
//
// The HUD lives on the game screen and is enabled whenever a level is shown
// (the GamePlay and Pause screens); each enabling re-initialises it for the
// controller's current level, and so does every level loaded while it is
// shown (restart, next level).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "game/board/CardData.h"

class CanvasControl : public engine::Component {
 public:
  static constexpr const char* TWEEN_SHOWTOP = "TWEEN_SHOW_TOP";
  // Top bar y: shown and hidden, without and with a notch.
  static constexpr float kTopShownY = -10, kTopHiddenY = 90, kTopShownYNotch = -35,
                         kTopHiddenYNotch = 200;
  static constexpr float kTopSlideTime = 0.5f;
  static constexpr float kBannerFadeTime = 0.5f;

  // Set where the scene is built
  engine::Ref<engine::ui::Text> txtTime, txtTimeSucjection, txtMapName;
  engine::Ref<engine::ui::VisualStateSwitcher> vsStar;    // state = stars, 0 to 3
  engine::Ref<engine::ui::VisualStateSwitcher> vsBottom;  // 1 shown, 0 hidden
  engine::Ref<engine::ui::RectTransform> rectBottom, rectBottomHide, rectTop, rectTopRoot;
  std::vector<engine::Ref<engine::GameObject>> gameplayActiveObjects;
  engine::Ref<engine::ui::FadingGroup> reshuffleGroup;  // the automatic-shuffle banner

  // State
  bool isPausing = false;  // the pause screen is open
  bool isPause = false;    // the clock was already paused when it opened
  int timeCountPause = 0;  // pauses ended in this HUD's lifetime
  std::function<void()> adsCloseAction;
  bool isShowBottom = true;

  // Buttons
  void OnHint_Click();
  void OnUndo_Click();
  void OnShuffle_Click();
  void NotifyPause_Click();
  void Continue();
  void OnHome_Click(bool showAds);
  void ReStart();
  void RestartWithRandom();
  void ReplayDeal();  // the same faces on the same slots
  void LoadTool();

  // Events
  void OnEnd();
  void OnBackToHome();
  void UpdateStar();
  void ClearMapShffle(bool isAutoShffle);
  void ShuffleAnimComplete();
  void OnBackKey();

  void InitMap(int mapid, const CardList& obj);
  void ShowTopInfo(bool isShow);
  void ShowBottomButton(bool isShow, bool force = false);
  void SetEnableGamePlay(bool isActive);

  bool timeUpdaterRunning() const { return routineUpdateTimePlayed.IsRunning(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Task UpdateTimePlayed();
  void StopTimeUpdater();
  void FinishContinue();
  static bool HasNotch();

  engine::TaskHandle routineUpdateTimePlayed;
};
