// The paced frame loop: with nothing moving it runs no frames; whatever will
// change over time (tweens, timed tasks, requests, injected input) gets its
// frames exactly when due; headless stepping stays back to back.
// A manual clock jumps from one needed frame to the next, so these run in
// no time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace {

using engine::App;
using engine::AppOptions;

AppOptions Paced() {
  AppOptions o = AppOptions::Headless();
  o.paced = true;
  return o;
}

class Ticker : public engine::Component {
 public:
  int ticks = 0;
  double lastTick = -1;
  engine::Task EverySecond() {
    for (;;) {
      co_await engine::WaitForSecondsRealtime(1.0f);
      ++ticks;
      lastTick = engine::Time::realtimeSinceStartupAsDouble();
    }
  }
  engine::Task ScaledWait(float s) {
    co_await engine::WaitForSeconds(s);
    ++ticks;
    lastTick = engine::Time::realtimeSinceStartupAsDouble();
  }
};

class PacedLoop : public ::testing::Test {
 protected:
  int64_t FramesDuring(double seconds) {
    const int64_t before = engine::Time::frameCount();
    app.RunPacedFor(seconds);
    return engine::Time::frameCount() - before;
  }
  double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
  // Runs `fn` inside the next frame, as game code starts its tweens.
  void InNextFrame(std::function<void()> fn) {
    auto id = std::make_shared<engine::HookId>();
    *id = app.AddHook(engine::FramePhase::Input, [this, fn, id] {
      fn();
      app.RemoveHook(*id);
    });
    app.RequestFrame();
  }
  App app{Paced()};
};

TEST_F(PacedLoop, NothingToDoRunsOnlyTheFirstFrame) {
  EXPECT_EQ(FramesDuring(10), 1);
  EXPECT_NEAR(Now(), 10, 1e-9) << "the clock still reaches the end";
  EXPECT_EQ(FramesDuring(10), 0);
}

TEST_F(PacedLoop, ATimedTaskWakesTheLoopAtItsDeadlinesOnly) {
  auto* t = engine::GameObject::Create("clock")->AddComponent<Ticker>();
  t->StartTask(t->EverySecond());
  const int64_t frames = FramesDuring(10.001);
  EXPECT_EQ(t->ticks, 10);
  EXPECT_NEAR(t->lastTick, 10, 1e-6) << "each tick on time";
  EXPECT_LE(frames, 12) << "about one frame a tick, not 600";
}

TEST_F(PacedLoop, ScaledWaitsLastTheirScaledLength) {
  engine::Time::SetTimeScale(0.5f);
  auto* t = engine::GameObject::Create("slow")->AddComponent<Ticker>();
  t->StartTask(t->ScaledWait(2));
  const double started = Now();
  FramesDuring(6);
  EXPECT_EQ(t->ticks, 1);
  EXPECT_NEAR(t->lastTick - started, 4, 1.0 / 60 + 1e-6) << "2 s of half-speed time";
}

// The browser asks before each of its animation frames whether the game
// wants one; asking often must not push a scaled wait's end further away.
TEST_F(PacedLoop, AHostAskingEveryFrameGetsScaledWaitsOnTime) {
  struct Case {
    float wait, timeScale;
  };
  for (Case c : {Case{0.1f, 1}, Case{0.25f, 1}, Case{0.1f, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << c.wait << " s at scale " << c.timeScale);
    engine::Time::SetTimeScale(c.timeScale);
    app.RunPacedFor(1);  // settle
    auto* t = engine::GameObject::Create("wait")->AddComponent<Ticker>();
    double started = -1;
    InNextFrame([&] {
      t->StartTask(t->ScaledWait(c.wait));
      started = Now();
    });
    for (int i = 0; i < 120 && t->ticks == 0; ++i) {
      app.HostFrame();
      app.manualClock()->Advance(1.0 / 60);
    }
    EXPECT_EQ(t->ticks, 1);
    EXPECT_NEAR(t->lastTick - started, c.wait / c.timeScale, 1.0 / 60 + 1e-6);
  }
}

TEST_F(PacedLoop, ATweenGetsAFrameEveryCapIntervalWhileItRuns) {
  struct Case {
    int cap;
    int64_t frames;  // in the 0.5 s it moves
  };
  for (Case c : {Case{60, 30}, Case{30, 15}}) {
    SCOPED_TRACE(c.cap);
    app.SetTargetFrameRate(c.cap);
    FramesDuring(1);  // settle
    float value = 0;
    bool done = false;
    InNextFrame([&] {
      engine::Tween::Value(0, 1, 0.5f, [&](float v) { value = v; }).OnComplete([&] {
        done = true;
      });
    });
    const int64_t during = FramesDuring(0.5 + 1.5 / c.cap);
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 1);
    EXPECT_NEAR(double(during), double(c.frames), 2);
    EXPECT_EQ(FramesDuring(5), 0) << "a finished tween asks for nothing";
  }
}

TEST_F(PacedLoop, APausedTweenNeedsNoFrames) {
  FramesDuring(1);
  engine::Tweener tween;
  InNextFrame([&] { tween = engine::Tween::Value(0, 1, 0.5f, [](float) {}); });
  EXPECT_GE(FramesDuring(0.1), 6) << "it moves";
  tween.Pause();
  EXPECT_LE(FramesDuring(5), 1);
  EXPECT_TRUE(tween.IsActive());
}

TEST_F(PacedLoop, ARequestBetweenFramesIsServedAtItsTime) {
  FramesDuring(1);
  app.RequestFrameAt(Now() + 2.5);
  const double before = Now();
  app.RunPacedFor(2.4);
  EXPECT_EQ(engine::Time::frameCount(), 1) << "not yet";
  app.RunPacedFor(0.2);
  EXPECT_EQ(engine::Time::frameCount(), 2);
  EXPECT_NEAR(engine::Time::unscaledTime() - before, 2.5, 1e-6);
  app.RequestFrame();
  EXPECT_EQ(FramesDuring(1), 1) << "as soon as the cap allows";
}

class Sleeper : public engine::Component {
 public:
  engine::TaskSignal work;
  int wakes = 0;
  engine::Task Serve() {
    for (;;) {
      co_await work.Wait();
      ++wakes;
    }
  }
};

TEST_F(PacedLoop, ATaskSleepingOnASignalCostsNoFramesAndGoesOnAfterARaise) {
  auto* s = engine::GameObject::Create("scheduler")->AddComponent<Sleeper>();
  s->StartTask(s->Serve());
  FramesDuring(1);
  EXPECT_EQ(FramesDuring(10), 0) << "asleep, it asks for nothing";
  s->work.Raise();
  EXPECT_TRUE(s->work.raised());
  EXPECT_EQ(FramesDuring(1), 1) << "the raise asks for one frame";
  EXPECT_EQ(s->wakes, 1);
  EXPECT_FALSE(s->work.raised()) << "the wait lowered it";
  s->work.Raise();
  s->work.Raise();
  FramesDuring(1);
  EXPECT_EQ(s->wakes, 2) << "two raises before a pass wake it once";
}

TEST(RealClockLoop, WaitsInTheIdleWaitAndAnEventEndsTheWait) {
  App app;  // a real clock, paced
  std::vector<double> asked;
  app.SetIdleWait([&](double s) {
    asked.push_back(s);
    return true;  // an event came
  });
  app.AddHook(engine::FramePhase::EndOfFrame, [&] {
    if (engine::Time::frameCount() == 2) app.Quit();
  });
  EXPECT_EQ(app.Run(), 0);
  ASSERT_EQ(asked.size(), 1u) << "the first frame at once, the second after one wait cut short";
  EXPECT_GT(asked[0], 0);
  EXPECT_LE(asked[0], 0.9 / 3 + 1e-9)
      << "never longer than 0.9 x maximumDeltaTime, so scaled time is not clipped";
}

TEST(HeadlessLoop, StepsBackToBackAndNeverWaits) {
  App app(AppOptions::Headless());
  int waits = 0;
  app.SetIdleWait([&](double) { return ++waits, false; });
  EXPECT_FALSE(app.paced());
  app.RunFor(1.5);
  EXPECT_EQ(engine::Time::frameCount(), 90) << "a frame every 1/60 s of clock, work or none";
  app.RunFrames(10);
  EXPECT_EQ(engine::Time::frameCount(), 100);
  EXPECT_NEAR(engine::Time::unscaledTime(), 1.5 + 10.0 / 60, 1e-6);
  EXPECT_EQ(waits, 0);
}

}  // namespace
