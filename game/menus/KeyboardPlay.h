// Playing with the keyboard and the mouse's second button, on the level
// screens. Every key goes through what a tap would use — the HUD's buttons,
// the end screen's Next, the board's tile tap — so stars, the clock and the
// controller's events follow the same rules:
//   arrows        move the focus to the nearest free tile that way
//   Enter, Space  select the focused tile (a tap on it)
//   H             hint            Ctrl+Z  undo           S  shuffle
//   P, Esc        pause, and back to the level (Esc is the back key)
//   N             next level, on the end screen
//   right click   give up the selection
//   F1, ?         the help card listing these keys (closed by the same
//                 keys, Esc, Enter or a click); the level's clock is held
//                 while it is open
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CanvasControl;
class GameViewManager;
class UIEnd;

class KeyboardPlay : public engine::Component {
 public:
  engine::Ref<CanvasControl> hud;
  engine::Ref<UIEnd> end;
  engine::Ref<GameViewManager> board;
  engine::Ref<engine::GameObject> help;  // the help card's screen

  void OpenHelp();
  void CloseHelp();
  bool helpOpen() const;
  // The help card of this world's level screens is open (the back key then
  // closes it instead of pausing).
  static bool HelpShown();

 protected:
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void LevelKeys();
  bool pausedForHelp_ = false, clockWasPaused_ = false;
};

namespace menu_ui {
// The keyboard's component and its help card, over every screen of `parent`.
KeyboardPlay* BuildKeyboardPlay(engine::GameObject* parent, CanvasControl* hud, UIEnd* end,
                                GameViewManager* board);
}  // namespace menu_ui
