// The order in which components hear about their lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"

namespace {

using engine::App;
using engine::AppOptions;
using engine::GameObject;

std::vector<std::string> g_calls;

// Records every lifecycle call as "<object>.<call>".
class Recorder : public engine::Component {
 public:
  std::string tag;
  int updates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { g_calls.push_back((tag.empty() ? name() : tag) + "." + what); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
  App app{AppOptions::Headless()};
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, AFreshObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
  app.Step();
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
  app.Step();
  EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, TableOfActivationChanges) {
  struct Case {
    const char* story;
    void (*act)(GameObject* parent, GameObject* child);
    Calls expected;
  };
  const Case cases[] = {
      {"deactivating the parent disables the child's components",
       [](GameObject* p, GameObject*) { p->SetActive(false); },
       {"child.OnDisable"}},
      {"deactivating an inactive child's parent changes nothing",
       [](GameObject* p, GameObject* c) {
         c->SetActive(false);
         g_calls.clear();
         p->SetActive(false);
       },
       {}},
      {"reactivating enables again without a second Awake",
       [](GameObject* p, GameObject*) {
         p->SetActive(false);
         p->SetActive(true);
       },
       {"child.OnDisable", "child.OnEnable"}},
      {"disabling the component alone",
       [](GameObject*, GameObject* c) { c->GetComponent<Recorder>()->SetEnabled(false); },
       {"child.OnDisable"}},
      {"moving under an inactive parent disables",
       [](GameObject* p, GameObject* c) {
         auto* other = GameObject::Create("other");
         other->SetActive(false);
         c->SetParent(other);
         (void)p;
       },
       {"child.OnDisable"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.story);
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>();
    Take();
    k.act(parent, child);
    EXPECT_EQ(Take(), k.expected);
    engine::DestroyImmediate(parent);
    g_calls.clear();
  }
}

TEST_F(Lifecycle, AwakeWaitsUntilAnInactiveObjectIsActivated) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  app.Step();
  EXPECT_EQ(r->updates, 0);
  go->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
  app.Step();
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndTellsChildrenToo) {
  auto* parent = GameObject::Create("parent");
  parent->AddComponent<Recorder>();
  GameObject::Create("child", parent)->AddComponent<Recorder>();
  app.Step();
  Take();
  engine::Ref<GameObject> ref = parent;
  engine::Destroy(parent);
  EXPECT_TRUE(ref);  // still there until the frame ends
  app.Step();
  EXPECT_EQ(Take(), (Calls{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                           "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, AComponentNeverAwakeGetsNoOnDestroy) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  engine::Destroy(go);
  app.Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, ATemplateWakesAfterItsFactoryHasSetItUp) {
  engine::RegisterTemplate("Tagged", [] {
    auto* root = GameObject::Create("root");
    auto* r = root->AddComponent<Recorder>();
    g_calls.push_back("factory set tag");
    r->tag = "configured";
    GameObject::Create("leaf", root)->AddComponent<Recorder>()->tag = "leaf";
    return root;
  });
  auto* parent = GameObject::Create("holder");
  GameObject* made = engine::Instantiate("Tagged", parent);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), parent);
  EXPECT_EQ(Take(), (Calls{"factory set tag", "configured.Awake", "configured.OnEnable", "leaf.Awake",
                           "leaf.OnEnable"}));
}

TEST_F(Lifecycle, ComponentsEnabledDuringUpdateStartNextFrame) {
  struct Spawner : engine::Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GameObject::Create("late")->AddComponent<Recorder>();
    }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  app.Step();
  EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable"}));
  app.Step();
  EXPECT_EQ(Take(), (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, ClosingTheAppDestroysEverything) {
  {
    App inner(AppOptions::Headless());
    GameObject::Create("a")->AddComponent<Recorder>();
    inner.Step();
    Take();
  }
  EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
