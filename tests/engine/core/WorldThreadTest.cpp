// Two worlds on two threads share nothing but registered code.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {

struct ThreadTicker : engine::Component {
  int updates = 0;
  int taskSteps = 0;
  float tweened = 0;
  void Update() override { ++updates; }
  engine::Task Count() {
    for (;;) {
      co_await engine::WaitForSeconds(1);
      ++taskSteps;
    }
  }
};

struct Result {
  int updates = 0, taskSteps = 0, found = 0;
  float tweened = 0, time = 0;
  int64_t frames = 0;
  int draw = 0;
};

Result RunWorld(int frames, double step, uint64_t seed) {
  engine::App app(engine::AppOptions::Headless(step));
  engine::RandomSeed(seed);
  engine::SceneManager::LoadScene("Ticking");
  app.Step();
  auto* t = engine::FindObjectOfType<ThreadTicker>();
  t->StartTask(t->Count());
  engine::Tween::Value(0, 10, 2, [t](float v) { t->tweened = v; }).SetEase(engine::Ease::Linear);
  app.RunFrames(frames - 1);
  Result r;
  r.updates = t->updates;
  r.taskSteps = t->taskSteps;
  r.found = int(engine::FindObjectsOfType<ThreadTicker>().size());
  r.tweened = t->tweened;
  r.time = engine::Time::time();
  r.frames = engine::Time::frameCount();
  r.draw = engine::RandomRange(0, 1000000);
  return r;
}

TEST(Worlds, TwoWorldsOnTwoThreadsRunIndependently) {
  engine::SceneManager::RegisterScene("Ticking", [](engine::Scene) {
    engine::GameObject::Create("ticker")->AddComponent<ThreadTicker>();
  });
  const Result aloneA = RunWorld(400, 0.25, 1);
  const Result aloneB = RunWorld(150, 0.5, 2);

  Result a, b;
  for (int round = 0; round < 4; ++round) {
    std::thread ta([&] { a = RunWorld(400, 0.25, 1); });
    std::thread tb([&] { b = RunWorld(150, 0.5, 2); });
    ta.join();
    tb.join();
    for (auto [got, want] : {std::pair{a, aloneA}, std::pair{b, aloneB}}) {
      EXPECT_EQ(got.updates, want.updates);
      EXPECT_EQ(got.taskSteps, want.taskSteps);
      EXPECT_EQ(got.found, 1);
      EXPECT_EQ(got.tweened, 10.0f);
      EXPECT_EQ(got.time, want.time);
      EXPECT_EQ(got.frames, want.frames);
      EXPECT_EQ(got.draw, want.draw);
    }
  }
  EXPECT_EQ(a.updates, 400);
  EXPECT_EQ(a.taskSteps, 99);  // 100 s of simulated time, the first second begins at frame 1
  EXPECT_EQ(b.updates, 150);
  EXPECT_EQ(b.time, 75.0f);
  EXPECT_NE(a.draw, b.draw);
}

}  // namespace

namespace {

// A tool may make a second world before it is done with the first and drop
// them in either order; the newest living one stays current.
TEST(Worlds, AnOlderWorldMayEndBeforeANewerOne) {
  auto first = std::make_unique<engine::App>(engine::AppOptions::Headless());
  auto second = std::make_unique<engine::App>(engine::AppOptions::Headless());
  EXPECT_EQ(engine::App::Current(), second.get());
  first.reset();
  EXPECT_EQ(engine::App::Current(), second.get());
  engine::GameObject::Create("still here")->AddComponent<ThreadTicker>();
  second->RunFrames(3);
  EXPECT_EQ(engine::FindObjectsOfType<ThreadTicker>().size(), 1u);
  second.reset();
  EXPECT_EQ(engine::App::Current(), nullptr);
}

}  // namespace

namespace {
struct Counter : engine::WorldService {
  int value = 0;
};
struct Farewell : engine::WorldService {
  static inline int seenOnTheWayOut = -1;
  ~Farewell() override { seenOnTheWayOut = engine::World::Current().Service<Counter>().value; }
};
}  // namespace

TEST(WorldServices, AreOnePerWorldAndThreadAndGoneWithTheirWorld) {
  {
    engine::App app(engine::AppOptions::Headless());
    // Made before Counter, so torn down after it: what it asks for then is
    // a Counter made anew, never the one already gone.
    engine::World::Current().Service<Farewell>();
    int* first = &engine::World::Current().Service<Counter>().value;
    *first = 7;
    EXPECT_EQ(&engine::World::Current().Service<Counter>().value, first) << "asked again: the same";
    std::thread([] {
      engine::App other(engine::AppOptions::Headless());
      EXPECT_EQ(engine::World::Current().Service<Counter>().value, 0) << "another thread's world";
    }).join();
    EXPECT_EQ(engine::World::Current().Service<Counter>().value, 7);
  }
  EXPECT_EQ(Farewell::seenOnTheWayOut, 0);
  engine::App next(engine::AppOptions::Headless());
  EXPECT_EQ(engine::World::Current().Service<Counter>().value, 0) << "a new world starts fresh";
}
