// A world for content tests: a headless App with a manual clock, a fresh
// persistent folder (the device cache), a share folder of our own (the
// built-in resources with embedded pack copies) and a real HTTP server on
// 127.0.0.1 serving the built server layout.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/PackBuilder.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Platform.h"
#include "game/content/R2_AssetBundle.h"
#include "game/content/R2_AssetUpdater.h"
#include "game/content/Resources2.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace content_test {

using engine::assets::PackBuildResult;
using engine::assets::PackObject;
using engine::assets::PackObjectType;
using engine::assets::PackSource;

inline PackObject Text(std::string name, std::string text) {
  return {std::move(name), PackObjectType::Text, "", std::move(text)};
}

// The packs most tests use: a chapter's layouts that need a tile set, and
// the chapter table.
inline std::vector<PackSource> GamePacks(const std::string& tableText = "chapter\t1\n") {
  return {
      {"mapdata/chapter1",
       {Text("map_5001", "{\"id\":5001}"), Text("map_5002", "{\"id\":5002}")},
       {"tileset/3"}},
      {"tileset/3", {Text("tileset3", "faces of set 3")}, {}},
      {"groupconfig", {Text("groupconfig", tableText)}, {}},
  };
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::platform::SetPersistentDataPath(data_.path());
    engine::platform::SetSharePath(share_.path());
    std::filesystem::create_directories(share_ / "Resources");
  }
  void TearDown() override {
    app_.reset();
    server_.Stop();
    engine::platform::SetSharePath({});
    engine::platform::SetPersistentDataPath({});
  }

  // Builds packs into the server folder, and the embedded copies too when asked.
  PackBuildResult Build(std::vector<PackSource> packs, bool embed) {
    PackBuildResult result;
    std::string error;
    EXPECT_TRUE(engine::assets::BuildPacks(std::move(packs), {}, serverDir_.path(),
                                           embed ? share_ / "Resources" : std::filesystem::path(),
                                           result, &error))
        << error;
    return result;
  }
  std::string Hash(const PackBuildResult& r, const std::string& name) {
    for (const auto& p : r.packs)
      if (p.name == name) return p.hash.ToString();
    return "";
  }

  // A new start of the game: a fresh world with the content server configured.
  void StartWorld(int maxLoaders = 5) {
    app_.reset();
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
    R2_Config config;
    config.maxLoaders = maxLoaders;
    config.urlConfig = std::make_shared<R2_URLConfig>();
    config.urlConfig->assetBundlePath = server_.url();
    config.urlConfig->webPath = server_.url();
    Resources2::Api()->SetConfig(config, true);
  }

  // Frames until cond holds; each frame also gives the network a moment.
  bool RunUntil(const std::function<bool()>& cond, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (cond()) return true;
      app_->Step();
      engine::net::WebClient::Current().Wait(1);
    }
    return cond();
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      app_->Step();
      engine::net::WebClient::Current().Wait(1);
    }
  }

  // Server paths of the default layout (mode 25, platform Linux).
  static std::string PackPath(const std::string& name) { return "/unc/Linux/" + name + ".z"; }
  static constexpr const char* kManifestPath = "/unc/Linux/Linux.z";

  std::filesystem::path CacheFile(const std::string& hash) { return data_ / (hash + ".c"); }

  testing_support::TempDir data_;
  testing_support::TempDir share_;
  testing_support::TempDir serverDir_;
  testing_support::HttpTestServer server_{serverDir_.path()};
  std::unique_ptr<engine::App> app_;
  engine::LogCapture log_;
};

// Records what one request told its listeners.
template <class T>
struct Outcome {
  int completions = 0;
  int errors = 0;
  typename R2_Traits<T>::Data data{};
  std::string error;
  bool done() const { return completions + errors > 0; }

  std::shared_ptr<R2_AssetT<T>> Watch(std::shared_ptr<R2_AssetT<T>> r) {
    if (!r) return r;
    r->Set_OnComplete([this](const typename R2_Traits<T>::Data& d) {
      ++completions;
      data = d;
    });
    r->Set_OnError([this](const std::string& e) {
      ++errors;
      error = e;
    });
    return r;
  }
};

}  // namespace content_test
