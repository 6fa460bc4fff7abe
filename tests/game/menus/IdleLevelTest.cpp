// A level nobody touches costs almost nothing: the paced loop shows a frame
// when the HUD clock's label changes and sleeps in between, while a match
// flight gets a frame every sixtieth of a second until it lands. The manual
// clock jumps from one needed frame to the next, as a real one would sleep.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/MediaRuntime.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/SampleScene.h"
#include "game/play/GameControl.h"
#include "game/view/GameViewManager.h"
#include "tests/support/TempDir.h"

namespace {

class IdleLevel : public testing_support::PersistentDataTest {
 protected:
  void SetUp() override {
    PersistentDataTest::SetUp();
    engine::AppOptions options = engine::AppOptions::Headless();
    options.paced = true;
    app_ = std::make_unique<engine::App>(options);
    engine::MediaOptions media;
    media.display.width = 270;
    media.display.height = 480;
    media.display.drawChanges = true;  // shown like a window
    ASSERT_TRUE(engine::AttachMedia(*app_, media));
    game_scene::RegisterSampleScene();
    game_scene::OpenLevel(5269);
    app_->RunPacedFor(4);  // built, slid in
    auto* menu = engine::FindObjectOfType<MenuCanvasManager>(true);
    ASSERT_TRUE(menu && menu->viewState() == MenuViewState::GamePlay);
  }
  void TearDown() override {
    engine::DetachMedia(*app_);
    app_.reset();
    PersistentDataTest::TearDown();
  }
  void TapTile(int id) {
    CardView* view = engine::FindObjectOfType<GameViewManager>()->GetCardView(id);
    ASSERT_TRUE(view);
    engine::Input::InjectTap(view->ScreenPosition());
  }
  struct Counts {
    int64_t frames, drawn;
  };
  Counts During(double seconds) {
    const int64_t frames = engine::Time::frameCount(),
                  drawn = engine::Display::Get()->framesDrawn();
    app_->RunPacedFor(seconds);
    return {engine::Time::frameCount() - frames, engine::Display::Get()->framesDrawn() - drawn};
  }

  std::unique_ptr<engine::App> app_;
};

TEST_F(IdleLevel, ALevelLeftAloneDrawsAboutOnceASecond) {
  const std::vector<int> pair = GameControl::Instance()->GetHint();
  ASSERT_GE(pair.size(), 2u);
  TapTile(pair[0]);  // the clock runs from the first tap
  During(1);
  const Counts idle = During(10);
  EXPECT_LE(idle.drawn, 12) << "the clock label, once a second";
  EXPECT_GE(idle.drawn, 8) << "the clock label still ticks on screen";
  EXPECT_LE(idle.frames, 40) << "the loop sleeps between ticks instead of stepping 600 frames";
}

TEST_F(IdleLevel, AMatchFlightDrawsEveryFrameUntilItLands) {
  const std::vector<int> pair = GameControl::Instance()->GetHint();
  ASSERT_GE(pair.size(), 2u);
  TapTile(pair[0]);
  During(0.5);
  TapTile(pair[1]);
  const Counts flight = During(0.4);  // the pair flies together
  EXPECT_GE(flight.drawn, 22) << "a frame every sixtieth of a second";
  EXPECT_LE(flight.frames, 26) << "never faster than the frame cap";
  EXPECT_TRUE(GameControl::Instance()->getCardData(pair[0])->isRemoved);
  During(3);  // rests, leaves the screen, the camera refits
  EXPECT_LE(During(3).drawn, 4) << "quiet again";
}

}  // namespace
