// Scenes: building, single and additive loads, asynchronous progress, and
// what survives a load.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

using engine::App;
using engine::AppOptions;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

struct Marker : engine::Component {
  static inline int alive = 0;
  void Awake() override { ++alive; }
  void OnDestroy() override { --alive; }
};

void BuildWithMarker(engine::Scene) {
  auto* root = GameObject::Create("root");
  GameObject::Create("child", root)->AddComponent<Marker>();
}

class Scenes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SceneManager::RegisterScene("A", BuildWithMarker);
    SceneManager::RegisterScene("B", BuildWithMarker);
  }
  void SetUp() override { Marker::alive = 0; }
  App app{AppOptions::Headless()};
};

std::vector<std::string> LoadedNames() {
  std::vector<std::string> out;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i).name());
  return out;
}

TEST_F(Scenes, LoadHappensInTheNextFrame) {
  ASSERT_TRUE(SceneManager::LoadScene("A"));
  EXPECT_EQ(Marker::alive, 0);
  app.Step();
  EXPECT_EQ(Marker::alive, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  ASSERT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects()[0]->name(), "root");
}

TEST_F(Scenes, SingleReplacesAdditiveAdds) {
  SceneManager::LoadScene("A");
  app.Step();
  SceneManager::LoadScene("B", LoadSceneMode::Additive);
  app.Step();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  EXPECT_EQ(Marker::alive, 2);
  SceneManager::LoadScene("B");
  app.Step();
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Marker::alive, 1);
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurviveAndAreFound) {
  auto* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Marker>();
  engine::DontDestroyOnLoad(keeper);
  auto* doomed = GameObject::Create("doomed");
  doomed->AddComponent<Marker>();
  engine::Ref<GameObject> doomedRef = doomed;
  SceneManager::LoadScene("A");
  app.Step();
  EXPECT_TRUE(keeper->IsAlive());
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 2u);  // the keeper's and scene A's
}

TEST_F(Scenes, SearchSkipsInactiveUnlessAsked) {
  SceneManager::LoadScene("A");
  app.Step();
  GameObject::FindByName("root")->SetActive(false);
  EXPECT_TRUE(engine::FindObjectsOfType<Marker>().empty());
  EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).size(), 1u);
}

TEST_F(Scenes, AsyncLoadReportsProgressOverFrames) {
  auto op = SceneManager::LoadSceneAsync("A", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  bool completed = false;
  op->completed.Add([&] { completed = true; });
  std::vector<float> progress{op->progress()};
  while (!op->isDone()) {
    app.Step();
    progress.push_back(op->progress());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f, 1.0f}));
  EXPECT_TRUE(completed);
  EXPECT_EQ(Marker::alive, 1);
  EXPECT_TRUE(SceneManager::GetSceneByName("A").isLoaded());
}

TEST_F(Scenes, AsyncSceneObjectsStayAsleepUntilActivation) {
  auto op = SceneManager::LoadSceneAsync("A");
  app.Step();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(Marker::alive, 0);
  EXPECT_FALSE(SceneManager::GetSceneByName("A").isLoaded());
  EXPECT_TRUE(engine::FindObjectsOfType<Marker>(true).empty());
  app.Step();
  EXPECT_EQ(Marker::alive, 1);
}

TEST_F(Scenes, TaskAwaitsAnAsyncLoad) {
  struct Loader : engine::Component {
    std::vector<float> seen;
    bool done = false;
    engine::Task Load() {
      auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
      while (!op->isDone()) {
        seen.push_back(op->progress());
        co_await engine::NextFrame();
      }
      co_await op;
      done = true;
    }
  };
  auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
  engine::DontDestroyOnLoad(loader);
  loader->StartTask(loader->Load());
  app.RunUntil([&] { return loader->done; }, 10);
  EXPECT_TRUE(loader->done);
  EXPECT_EQ(loader->seen, (std::vector<float>{0.0f, 0.9f}));
}

TEST_F(Scenes, UnloadingDestroysItsObjects) {
  SceneManager::LoadScene("A");
  SceneManager::LoadScene("B", LoadSceneMode::Additive);
  app.Step();
  auto op = SceneManager::UnloadSceneAsync("A");
  ASSERT_TRUE(op);
  app.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_EQ(Marker::alive, 1);
}

TEST_F(Scenes, AnUnknownSceneIsAnErrorNotACrash) {
  engine::LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(log.Count("Nowhere"), 2);
  app.Step();
}

}  // namespace
