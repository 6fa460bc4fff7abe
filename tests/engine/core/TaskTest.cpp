// Timed tasks: when they continue, and when they die.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using engine::App;
using engine::AppOptions;
using engine::GameObject;
using engine::Task;
using engine::TaskHandle;

// A component whose tasks write what they did into `steps`.
class Worker : public engine::Component {
 public:
  std::vector<std::string> steps;
  bool flag = false;

  Task Frames(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back("frame " + std::to_string(engine::Time::frameCount()));
      co_await engine::NextFrame();
    }
    steps.push_back("done");
  }
  Task Seconds(float s) {
    co_await engine::WaitForSeconds(s);
    steps.push_back("after " + std::to_string(s));
  }
  Task Realtime(float s) {
    co_await engine::WaitForSecondsRealtime(s);
    steps.push_back("real");
  }
  Task UntilFlag() {
    co_await engine::WaitUntil([this] { return flag; });
    steps.push_back("flag");
  }
  Task Child(std::string label) {
    steps.push_back(label + " begins");
    co_await engine::NextFrame();
    steps.push_back(label + " ends");
  }
  Task Parent() {
    co_await Child("inline");
    steps.push_back("parent continues");
  }
  Task WaitOther(TaskHandle other) {
    co_await other;
    steps.push_back("other ended");
  }
  Task EndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    steps.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
  }
  Task DeactivatesItself() {
    steps.push_back("before");
    gameObject()->SetActive(false);
    steps.push_back("rest of the step still runs");
    co_await engine::NextFrame();
    steps.push_back("never");
  }
  Task Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  }
};

class Tasks : public ::testing::Test {
 protected:
  App app{AppOptions::Headless(0.25)};
  GameObject* go = GameObject::Create("worker");
  Worker* w = go->AddComponent<Worker>();
};

TEST_F(Tasks, StartTaskRunsToTheFirstAwaitThenOncePerFrame) {
  w->StartTask(w->Frames(2));
  EXPECT_EQ(w->steps, (std::vector<std::string>{"frame 0"}));
  app.Step();
  app.Step();
  EXPECT_EQ(w->steps, (std::vector<std::string>{"frame 0", "frame 1", "done"}));
}

TEST_F(Tasks, SecondsOfScaledTimeFollowTheTimeScale) {
  w->StartTask(w->Seconds(0.5f));
  app.Step();  // 0.25 s
  EXPECT_TRUE(w->steps.empty());
  app.Step();  // 0.5 s
  EXPECT_EQ(w->steps.size(), 1u);

  engine::Time::SetTimeScale(0.5f);
  w->steps.clear();
  w->StartTask(w->Seconds(0.25f));
  app.Step();  // scaled 0.125
  EXPECT_TRUE(w->steps.empty());
  app.Step();
  EXPECT_EQ(w->steps.size(), 1u);
}

TEST_F(Tasks, RealTimeIgnoresAPausedTimeScale) {
  engine::Time::SetTimeScale(0);
  w->StartTask(w->Realtime(0.5f));
  w->StartTask(w->Seconds(0.5f));
  app.RunFor(1.0);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"real"}));
}

TEST_F(Tasks, ZeroSecondsStillWaitsForTheNextFrame) {
  w->StartTask(w->Seconds(0));
  EXPECT_TRUE(w->steps.empty());
  app.Step();
  EXPECT_EQ(w->steps.size(), 1u);
}

TEST_F(Tasks, UntilAConditionIsCheckedOnceAFrame) {
  w->StartTask(w->UntilFlag());
  app.RunFrames(3);
  EXPECT_TRUE(w->steps.empty());
  w->flag = true;
  app.Step();
  EXPECT_EQ(w->steps, (std::vector<std::string>{"flag"}));
}

TEST_F(Tasks, InlineSubtaskAndWaitingOnAnotherTask) {
  w->StartTask(w->Parent());
  EXPECT_EQ(w->steps, (std::vector<std::string>{"inline begins"}));
  app.Step();
  EXPECT_EQ(w->steps, (std::vector<std::string>{"inline begins", "inline ends", "parent continues"}));

  w->steps.clear();
  TaskHandle child = w->StartTask(w->Child("started"));
  w->StartTask(w->WaitOther(child));
  app.Step();
  EXPECT_EQ(w->steps, (std::vector<std::string>{"started begins", "started ends", "other ended"}));
  EXPECT_FALSE(child.IsRunning());
}

TEST_F(Tasks, EndOfFrameComesInTheSameFrame) {
  app.Step();
  w->StartTask(w->EndOfFrame());
  app.Step();
  EXPECT_EQ(w->steps, (std::vector<std::string>{"end of frame 2"}));
}

TEST_F(Tasks, AHandleStopsOneTask) {
  TaskHandle a = w->StartTask(w->Frames(5));
  w->StartTask(w->Seconds(0.25f));
  a.Stop();
  EXPECT_FALSE(a.IsRunning());
  app.Step();
  EXPECT_EQ(w->steps, (std::vector<std::string>{"frame 0", "after 0.250000"}));
}

TEST_F(Tasks, DeactivatingTheObjectOrAnAncestorStopsItsTasks) {
  auto* parent = GameObject::Create("parent");
  go->SetParent(parent);
  TaskHandle h = w->StartTask(w->Frames(10));
  parent->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  parent->SetActive(true);
  app.RunFrames(3);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"frame 0"}));
}

TEST_F(Tasks, DisablingOnlyTheComponentKeepsItsTasks) {
  TaskHandle h = w->StartTask(w->Frames(1));
  w->SetEnabled(false);
  app.Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(w->steps.back(), "done");
}

TEST_F(Tasks, DestroyingTheComponentStopsItsTasks) {
  TaskHandle h = w->StartTask(w->Frames(10));
  engine::Destroy(go);
  app.Step();  // the task runs in this frame; the object goes at its end
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine::TaskScheduler::RunningCount(), 0);
}

TEST_F(Tasks, ATaskThatDeactivatesItsObjectFinishesItsStepAndStops) {
  TaskHandle h = w->StartTask(w->DeactivatesItself());
  EXPECT_FALSE(h.IsRunning());
  go->SetActive(true);
  app.RunFrames(2);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"before", "rest of the step still runs"}));
}

TEST_F(Tasks, AnInactiveObjectRefusesToStartATask) {
  go->SetActive(false);
  engine::LogCapture log;
  TaskHandle h = w->StartTask(w->Frames(1));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is inactive"));
  EXPECT_TRUE(w->steps.empty());
}

TEST_F(Tasks, AnExceptionEndsTheTaskWithALogLine) {
  engine::LogCapture log;
  TaskHandle h = w->StartTask(w->Throws());
  app.Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(Tasks, AnUnstartedTaskIsSimplyDropped) {
  { Task t = w->Frames(3); }
  app.Step();
  EXPECT_TRUE(w->steps.empty());
}

}  // namespace
