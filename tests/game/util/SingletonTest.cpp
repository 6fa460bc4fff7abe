// Singletons: found in the scene, made when missing, one per world.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/util/ApiSingleton.h"
#include "game/util/MonoSingleton.h"

// A singleton of its own under the level model's short name, as the log
// lines show it; not in Norvix::QEL, where the real model would be a second
// definition of the same class in this program.
namespace singleton_test {
class GameModel : public MonoSingleton<GameModel> {
 public:
  int inits = 0;
};
}  // namespace singleton_test

namespace {

using engine::GameObject;
using singleton_test::GameModel;

class Counter : public ApiSingleton<Counter> {
 public:
  int value = 0;
};

class Singletons : public ::testing::Test {
 protected:
  engine::App app{engine::AppOptions::Headless()};
  engine::LogCapture log;
};

TEST_F(Singletons, MissingInstanceIsMadeOnceAndKeptAcrossLoads) {
  GameModel* made = GameModel::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "[Singleton] GameModel");
  EXPECT_TRUE(
      log.Contains("[Singleton] An instance of GameModel is needed in the scene, so '[Singleton] "
                   "GameModel' was created with "
                   "DontDestroyOnLoad."));
  EXPECT_EQ(GameModel::Instance(), made);
  EXPECT_EQ(log.Lines().size(), 1u);  // later calls neither search nor log

  engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
  engine::SceneManager::LoadScene("Empty");
  app.Step();
  EXPECT_EQ(GameModel::Instance(), made);
  EXPECT_EQ(engine::FindObjectsOfType<GameModel>().size(), 1u);
}

TEST_F(Singletons, AnInstanceInTheSceneIsUsed) {
  auto* placed = GameObject::Create("Model")->AddComponent<GameModel>();
  EXPECT_EQ(GameModel::Instance(), placed);
  EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Model"));
}

TEST_F(Singletons, TwoInstancesAreAnErrorAndTheFirstIsAnswered) {
  auto* first = GameObject::Create("one")->AddComponent<GameModel>();
  GameObject::Create("two")->AddComponent<GameModel>();
  EXPECT_EQ(GameModel::Instance(), first);
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
      "Reopening the scene might fix it."));
}

TEST_F(Singletons, ADestroyedInstanceIsForgotten) {
  GameModel* made = GameModel::Instance();
  made->inits = 5;
  engine::DestroyImmediate(made->gameObject());
  GameModel* again = GameModel::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->inits, 0);
}

TEST_F(Singletons, PlainSingletonLivesAsLongAsItsWorld) {
  Counter::Instance()->value = 3;
  EXPECT_EQ(Counter::Instance()->value, 3);
  {
    engine::App other(engine::AppOptions::Headless());
    EXPECT_EQ(Counter::Instance()->value, 0);  // a new world starts fresh
    Counter::Instance()->value = 9;
  }
  EXPECT_EQ(Counter::Instance()->value, 3);
}

}  // namespace
