// The whole game scene headless, as the boot leaves it: the level screens
// and the menus over them, the shipped chapters (Sunrise: 5000-5026,
// Nightlife: 5027-5053, ...) and content, a manual clock and a fresh data folder. The
// stories drive it as a player does: taps on what the screen shows, the
// device back key, time passing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/menus/MenuCanvasManager.h"
#include "tests/support/TempDir.h"

namespace menu_test {

// How the run starts: the first run (the gameplay tutorial is due) or a
// later one, with the customisation tutorial still pending or done.
struct Start {
  bool firstRun = false;
  bool customisationDone = true;
};

// The helpers are public: table rows (lambdas) drive the game with them.
class MenuTest : public testing_support::PersistentDataTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // The game scene with the menus' own start-up (the title screen, or the
  // gameplay tutorial in a first run).
  void StartGame(Start start = {});
  // The game scene opening `mapId` directly; answers when its screen is up.
  void OpenLevel(int mapId, Start start = {});

  // The chapter list (from the title screen's play button), the level list
  // of a chapter (tapped there), a level (tapped there).
  void ToChapters(Start start = {});
  void ToLevels(int chapterId, Start start = {});
  void ToLevel(int mapId, Start start = {});

  // The progress mediator's per-run flags the settings screen reads.
  static bool IsChapterFlag();
  static bool IsSelectLevelFlag();

  MenuCanvasManager* Menu();
  MenuViewState Screen();
  PopupState Popup();
  // Frames until the screen is `state` (false after `frames`).
  bool WaitScreen(MenuViewState state, int frames = 300);
  void Run(double seconds) { app_->RunFor(seconds); }
  void Frames(int n) { app_->RunFrames(n); }
  // The device back key, pressed and released.
  void Back();
  // Taps what shows `text`; false (with a test failure) when nothing does.
  bool Tap(const std::string& text);
  // Taps the centre of the named object's rectangle.
  bool TapObject(engine::GameObject* go);
  // Plays the first free pair the hint would show.
  bool PlayPair();

  std::unique_ptr<engine::App> app_;
  engine::LogCapture log_;
};

}  // namespace menu_test
