// Taps, keys and the application going to the background, as the frame
// loop sees them.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "engine/core/App.h"
#include "engine/input/MediaRuntime.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    MediaOptions o;
    o.display.width = 100, o.display.height = 200;
    o.audio = false;
    ASSERT_TRUE(AttachMedia(app, o));
    Input::Reset();
  }
  void TearDown() override { DetachMedia(app); }
  App app{AppOptions::Headless()};
};

TEST_F(Frames, AnInjectedTapIsAPressThenAReleaseOnTheNextFrame) {
  Input::InjectTap({30, 40});
  app.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_EQ(Input::mousePosition(), (Vec2{30, 40}));
  app.RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
  app.RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp());
}

TEST_F(Frames, ATapOnNoUIIsAWorldClick) {
  std::vector<Vec2> clicks;
  auto token = ui::EventSystem::Get().worldClick.Add([&](Vec2 p) { clicks.push_back(p); });
  Input::InjectTap({10, 20});
  app.RunFrames(2);
  ui::EventSystem::Get().worldClick.Remove(token);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], (Vec2{10, 20}));
}

TEST_F(Frames, EscapeIsTheBackKey) {
  int backs = 0;
  auto token = Input::backKey().Add([&] { ++backs; });
  Input::InjectKey(KeyFromName("escape"));
  app.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  app.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  Input::backKey().Remove(token);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(KeyFromName("back"), Key::Escape);
  EXPECT_EQ(KeyFromName("nonsense"), Key::Unknown);
}

TEST_F(Frames, LettersAreKeysOfTheirOwn) {
  EXPECT_EQ(KeyFromName("p"), Key::P);
  EXPECT_EQ(KeyFromName("d"), Key::D);
  EXPECT_EQ(KeyFromName("pp"), Key::Unknown);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_k;
  Input::HandleSdlEvent(e);
  EXPECT_TRUE(Input::GetKeyDown(Key::K));
  EXPECT_FALSE(Input::GetKeyDown(Key::Other));
  app.RunFrames(1);
  Input::InjectKey(Key::L);
  app.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
}

// With multi-touch off a second finger is ignored until the first lifts.
TEST_F(Frames, WithoutMultiTouchOnlyTheFirstFingerCounts) {
  std::vector<int> seen;
  auto token =
      Input::pointerEvents().Add([&](const PointerEvent& p) { seen.push_back(p.pointerId); });
  Input::SetMultiTouchEnabled(false);
  using T = PointerEvent::Type;
  for (PointerEvent e : {PointerEvent{T::Down, {1, 1}, 1}, PointerEvent{T::Down, {5, 5}, 2},
                         PointerEvent{T::Move, {6, 6}, 2}, PointerEvent{T::Up, {5, 5}, 2},
                         PointerEvent{T::Up, {1, 1}, 1}, PointerEvent{T::Down, {5, 5}, 2}})
    Input::InjectPointer(e);
  app.RunFrames(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
  seen.clear();
  Input::SetMultiTouchEnabled(true);
  Input::InjectPointer({T::Down, {5, 5}, 3});
  app.RunFrames(1);
  EXPECT_EQ(seen, (std::vector<int>{3}));
  Input::pointerEvents().Remove(token);
}

TEST_F(Frames, LosingFocusOrMinimisingPausesTheApplication) {
  std::vector<bool> seen;
  app.applicationPaused.Add([&](bool p) { seen.push_back(p); });
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Input::HandleSdlEvent(e);
  };
  window(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(app.paused());
  window(SDL_WINDOWEVENT_FOCUS_LOST);  // already in the background: no second pause
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(app.paused());
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Frames, AChordHoldsTheFirstKeyWhenTheSecondGoesDown) {
  Input::InjectChord({Key::Ctrl, Key::Z});
  app.RunFrames(1);
  EXPECT_TRUE(Input::GetKey(Key::Ctrl));
  EXPECT_TRUE(Input::GetKeyDown(Key::Z));
  app.RunFrames(1);
  EXPECT_FALSE(Input::GetKey(Key::Ctrl));
  EXPECT_TRUE(Input::GetKeyUp(Key::Z));
}

TEST_F(Frames, TheRightButtonIsButtonOneAndMakesNoTap) {
  int pointerEvents = 0;
  auto token = Input::pointerEvents().Add([&](const PointerEvent&) { ++pointerEvents; });
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10, e.button.y = 20;
  Input::ProcessFrame(false);
  Input::HandleSdlEvent(e);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  e.type = SDL_MOUSEBUTTONUP;
  Input::ProcessFrame(false);
  Input::HandleSdlEvent(e);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_EQ(pointerEvents, 0);
  Input::pointerEvents().Remove(token);
}

TEST_F(Frames, TheFunctionKeysAndCtrlHaveNames) {
  EXPECT_EQ(KeyFromName("f1"), Key::F1);
  EXPECT_EQ(KeyFromName("f11"), Key::F11);
  EXPECT_EQ(KeyFromName("ctrl"), Key::Ctrl);
  EXPECT_EQ(KeyFromName("f2"), Key::Unknown);
}

}  // namespace
}  // namespace engine
