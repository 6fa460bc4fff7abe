// The delayed-call scheduler: due times, ids, groups, repeats and pass order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/util/Async.h"

namespace {

using gc::Async;

class Delayed : public ::testing::Test {
 protected:
  engine::App app{engine::AppOptions::Headless(0.25)};
  std::vector<std::string> ran;
  std::function<void()> Note(std::string s) {
    return [this, s] { ran.push_back(s); };
  }
};

TEST_F(Delayed, ACallRunsOnceInTheFirstPassAtOrAfterItsDueTime) {
  Async::Call(Note("half"), 0.5f);
  Async::Call(Note("later frame"));
  EXPECT_TRUE(ran.empty());
  app.Step();  // 0.25 s
  EXPECT_EQ(ran, (std::vector<std::string>{"later frame"}));
  app.Step();  // 0.5 s
  app.RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"later frame", "half"}));
  EXPECT_EQ(Async::Api()->queuedCount(), 0);  // removed in the pass after it ran
}

TEST_F(Delayed, TheSchedulerIsOneObjectKeptAcrossLoads) {
  Async* api = Async::Api();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->gameObject()->name(), "~gcore");
  engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
  engine::SceneManager::LoadScene("Empty");
  app.Step();
  EXPECT_EQ(Async::Api(), api);
  // A second scheduler component removes itself.
  engine::GameObject::Create("extra")->AddComponent<Async>();
  app.Step();
  EXPECT_EQ(engine::FindObjectsOfType<Async>().size(), 1u);
}

TEST_F(Delayed, TwoCallsWithTheSameIdOnlyTheSecondRuns) {
  Async::Call(Note("first"), 0.25f, "id");
  Async::Call(Note("second"), 0.25f, "id");
  app.RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST_F(Delayed, KillOfAnEntryThatAlreadyRanDoesNothing) {
  Async::Call(Note("once"), 0, "id");
  app.Step();
  engine::LogCapture log;
  Async::Kill("id");
  app.RunFrames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"once"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Delayed, KillAndKillGroupRemoveBeforeTheyRun) {
  Async::Call(Note("killed"), 0.25f, "a");
  Async::Call(Note("grouped 1"), 0.25f)->SetGroup("g");
  Async::Call(Note("grouped 2"))->SetGroup("g");
  Async::Call(Note("kept"), 0.25f)->SetGroup("other");
  Async::Kill("a");
  Async::KillGroup("g");
  app.RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST_F(Delayed, EmptyIdsAreErrors) {
  engine::LogCapture log;
  Async::Kill("");
  EXPECT_EQ(Async::GetById(""), nullptr);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Kill Error - TankId should not be null or empty"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "GetById Error - TankId should not be null or empty"));
}

TEST_F(Delayed, ACallMadeInsideACallbackRunsNextFrame) {
  Async::Call([this] {
    ran.push_back("outer");
    Async::Call(Note("inner"));
  });
  app.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
  app.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Delayed, EntriesDueTogetherRunNewestFirst) {
  Async::Call(Note("made first"), 0.25f);
  Async::Call(Note("made second"), 0.25f);
  Async::Call(Note("made third"), 0.25f);
  app.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"made third", "made second", "made first"}));
}

TEST_F(Delayed, AWaitConditionHoldsADueEntryBackOnce) {
  bool ready = false;
  auto e = Async::Wait([&] { return ready; }, Note("go"))->Repeat(1, 0.25f);
  EXPECT_TRUE(e->isWaiting());
  app.RunFrames(2);
  EXPECT_TRUE(ran.empty());
  ready = true;
  app.Step();
  EXPECT_FALSE(e->isWaiting());  // dropped once it answered true
  ready = false;
  app.Step();  // the repeat no longer waits
  EXPECT_EQ(ran, (std::vector<std::string>{"go", "go"}));
  EXPECT_FALSE(e->isAlive());
}

TEST_F(Delayed, RepeatsCountDownAndStopEndsThem) {
  auto e = Async::Call(Note("tick"), 0)->Repeat(2, 0.5f);
  app.RunFor(2);
  EXPECT_EQ(ran.size(), 3u);  // the first run and two repeats
  ran.clear();
  auto s = Async::Call(Note("stopped"), 0.25f)->Repeat(5, 0.25f);
  app.Step();
  s->Stop();
  app.RunFrames(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"stopped"}));
}

TEST_F(Delayed, SpeedUpCountsTheNextRunFromTheEntrysOwnDueTime) {
  // Due at 0.1 s, first pass at 0.25 s; the next run is due at 0.1 + 0.3 =
  // 0.4 s with speed-up (pass at 0.5 s), at 0.25 + 0.3 = 0.55 s without (0.75 s).
  auto fast = Async::Call(Note("fast"), 0.1f)->Repeat(1, 0.3f)->AllowSpeedUp(true);
  auto slow = Async::Call(Note("slow"), 0.1f)->Repeat(1, 0.3f);
  app.Step();
  EXPECT_NEAR(fast->dueTime, 0.1 + 0.3, 1e-6);
  EXPECT_NEAR(slow->dueTime, 0.25 + 0.3, 1e-6);
  app.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"slow", "fast", "fast"}));
  app.Step();
  EXPECT_EQ(ran.back(), "slow");
}

TEST_F(Delayed, SetIdReRegistersTheEntry) {
  auto e = Async::Call(Note("renamed"), 0.25f, "old");
  e->SetId("new");
  EXPECT_EQ(Async::GetById("old"), nullptr);
  EXPECT_EQ(Async::GetById("new"), e);
  Async::Kill("new");
  app.RunFrames(2);
  EXPECT_TRUE(ran.empty());
}

TEST(DelayedWithoutApp, AnswersNothingWhileTheAppIsNotRunning) {
  EXPECT_EQ(Async::Call([] {}), nullptr);
  EXPECT_EQ(Async::Api(), nullptr);
  engine::App app(engine::AppOptions::Headless());
  app.Quit();
  EXPECT_EQ(Async::Call([] {}), nullptr);
}

}  // namespace

namespace {

TEST_F(Delayed, CallsMadeWhileASceneIsBeingBuiltWork) {
  engine::SceneManager::RegisterScene("Scheduling", [](engine::Scene) {
    gc::Async::Call([] { engine::Log("called from a builder"); }, 0.25f);
  });
  engine::LogCapture log;
  engine::SceneManager::LoadScene("Scheduling");
  app.Step();  // built at 0.25 s; due at 0.5 s
  EXPECT_FALSE(log.Contains("called from a builder"));
  app.Step();
  EXPECT_TRUE(log.Contains("called from a builder"));
  EXPECT_EQ(engine::FindObjectsOfType<Async>().size(), 1u);
}

}  // namespace
