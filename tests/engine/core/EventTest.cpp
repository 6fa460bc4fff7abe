// Events: who gets called, and which binding a removal takes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace {

using engine::Event;

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void OnMatched(int a, int b) { out->push_back(name + ":" + std::to_string(a) + "," + std::to_string(b)); }
  void Other(int, int) { out->push_back(name + ":other"); }
};

std::vector<std::string>* g_out = nullptr;
void FreeHandler(int a, int) { g_out->push_back("free:" + std::to_string(a)); }

class Events : public ::testing::Test {
 protected:
  void SetUp() override { g_out = &calls; }
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
  Event<int, int> onMatched;
};

TEST_F(Events, RaisingAnEmptyListDoesNothing) {
  onMatched.Raise(1, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(onMatched.Empty());
}

TEST_F(Events, SamePairIsTheSameCallback) {
  onMatched.Add(&a, &Listener::OnMatched);
  EXPECT_TRUE(onMatched.Contains(&a, &Listener::OnMatched));
  EXPECT_FALSE(onMatched.Contains(&b, &Listener::OnMatched));  // other object
  EXPECT_FALSE(onMatched.Contains(&a, &Listener::Other));      // other method
  EXPECT_FALSE(onMatched.AddOnce(&a, &Listener::OnMatched));
  EXPECT_EQ(onMatched.Count(), 1);
}

TEST_F(Events, AddingTwiceGivesTwoEntriesAndRemoveTakesOne) {
  onMatched.Add(&a, &Listener::OnMatched);
  onMatched.Add(&a, &Listener::OnMatched);
  onMatched.Raise(3, 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:3,4", "a:3,4"}));
  EXPECT_TRUE(onMatched.Remove(&a, &Listener::OnMatched));
  calls.clear();
  onMatched.Raise(5, 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:5,6"}));
  EXPECT_TRUE(onMatched.Remove(&a, &Listener::OnMatched));
  EXPECT_FALSE(onMatched.Remove(&a, &Listener::OnMatched));
}

TEST_F(Events, RemovingOneBindingLeavesTheOthers) {
  onMatched.Add(&a, &Listener::OnMatched);
  onMatched.Add(&b, &Listener::OnMatched);
  onMatched.Add(&FreeHandler);
  onMatched.Remove(&a, &Listener::OnMatched);
  onMatched.Raise(1, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:1,0", "free:1"}));
  EXPECT_TRUE(onMatched.Remove(&FreeHandler));
}

TEST_F(Events, LambdasAreRemovedByTheirToken) {
  auto t1 = onMatched.Add([&](int x, int) { calls.push_back("l1:" + std::to_string(x)); });
  auto t2 = onMatched.Add([&](int x, int) { calls.push_back("l2:" + std::to_string(x)); });
  EXPECT_NE(t1, t2);
  EXPECT_TRUE(onMatched.Remove(t1));
  EXPECT_FALSE(onMatched.Remove(t1));
  onMatched.Raise(7, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"l2:7"}));
}

TEST_F(Events, RaiseCallsTheListAsItWasWhenRaised) {
  // The first callback removes the second and adds a third: this raise still
  // calls the second and not the third; the next one is the other way round.
  auto second = std::make_shared<engine::EventToken>();
  onMatched.Add([&, second](int, int) {
    calls.push_back("first");
    onMatched.Remove(*second);
    onMatched.Add([&](int, int) { calls.push_back("third"); });
  });
  *second = onMatched.Add([&](int, int) { calls.push_back("second"); });
  onMatched.Raise(0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Events, ADestroyedComponentIsSkippedNotCalled) {
  engine::App app(engine::AppOptions::Headless());
  struct Hud : engine::Component {
    int hits = 0;
    void OnEnd() { ++hits; }
  };
  Event<> onEnd;
  auto* go = engine::GameObject::Create("hud");
  auto* hud = go->AddComponent<Hud>();
  onEnd.Add(hud, &Hud::OnEnd);
  onEnd.Raise();
  EXPECT_EQ(hud->hits, 1);
  engine::DestroyImmediate(go);
  onEnd.Raise();  // would touch freed memory if called; ASan watches this
  EXPECT_EQ(onEnd.Count(), 1);
}

}  // namespace
