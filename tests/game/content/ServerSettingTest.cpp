// The content server comes from the settings: the first scene's
// configuration component, given no paths of its own, downloads from the
// server the player's settings name; paths set on it win.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "game/content/Resource2Config.h"
#include "tests/game/content/ContentFixture.h"

namespace {

using namespace content_test;
using engine::Settings;
using testing_support::WriteAll;

class ServerSetting : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    Settings::Reset();
  }
  void TearDown() override {
    Settings::Reset();
    ContentTest::TearDown();
  }
  // A world whose first scene carries the configuration component, its
  // fields set before it wakes, as a scene sets them.
  void StartGame(std::shared_ptr<R2_URLConfig> paths) {
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
    engine::GameObject* go = engine::GameObject::Create("Resource2Config");
    go->SetActive(false);
    go->AddComponent<Resource2Config>()->Config.urlConfig = std::move(paths);
    go->SetActive(true);
  }
  std::string table() {
    Outcome<std::string> out;
    out.Watch(Resources2::Load_AssetBundle<std::string>("groupconfig"));
    EXPECT_TRUE(RunUntil([&] { return out.done(); }));
    EXPECT_EQ(out.error, "");
    return out.data;
  }
};

TEST_F(ServerSetting, AComponentWithoutPathsDownloadsFromTheServerOfTheSettings) {
  Build(GamePacks(), /*embed=*/false);
  WriteAll(data_ / Settings::kFileName, "{\"contentBaseUrl\": \"" + server_.url() + "\"}");
  StartGame(nullptr);
  EXPECT_EQ(table(), "chapter\t1\n");
  EXPECT_EQ(server_.Hits(kManifestPath), 1);
  EXPECT_EQ(server_.Hits(PackPath("groupconfig")), 1);
}

TEST_F(ServerSetting, PathsSetOnTheComponentWinOverTheSettings) {
  Build(GamePacks(), /*embed=*/false);
  // Nothing listens on port 1: were the setting used, the manifest would fail.
  WriteAll(data_ / Settings::kFileName, R"({"contentBaseUrl": "http://127.0.0.1:1/"})");
  auto paths = std::make_shared<R2_URLConfig>();
  paths->assetBundlePath = server_.url();
  StartGame(paths);
  EXPECT_EQ(table(), "chapter\t1\n");
  EXPECT_EQ(server_.Hits(PackPath("groupconfig")), 1);
}

// The game started straight at the loading screen (--skip-intro): its scene,
// built in the first frame, asks for the configuration while the content
// layer's own object has not woken yet; the server is used all the same.
TEST_F(ServerSetting, AFirstSceneThatConfiguresTheLayerInItsFirstFrameUsesTheServer) {
  Build(GamePacks(), /*embed=*/false);
  WriteAll(data_ / Settings::kFileName, "{\"contentBaseUrl\": \"" + server_.url() + "\"}");
  app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
  engine::SceneManager::RegisterScene("ConfiguresInItsFirstFrame",
                                      [](engine::Scene) { Resource2Config::EnsureConfigured(); });
  engine::SceneManager::LoadScene("ConfiguresInItsFirstFrame");
  app_->Step();
  EXPECT_EQ(table(), "chapter\t1\n");
  EXPECT_EQ(server_.Hits(kManifestPath), 1);
}

TEST_F(ServerSetting, WithNoServerSetTheEmbeddedCopiesServe) {
  Build(GamePacks(), /*embed=*/true);
  StartGame(nullptr);
  EXPECT_EQ(table(), "chapter\t1\n");
  EXPECT_EQ(server_.TotalHits(), 0);
}

}  // namespace
