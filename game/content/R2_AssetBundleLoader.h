// Content layer: the loader of objects inside content packs ("AssetBundle").
//
// The id reads "[group:]bundle[|asset[|subasset]]": the pack group (its
// manifest), the pack, and optionally an object of the requested type, or
// an object found by name among all of the pack's objects. Waits for the
// group's manifest, the pack and every pack it depends on, then picks the
// object(s). Progress: half for the pack, half for its dependencies.
#pragma once

#include <optional>
#include <string>

#include "game/content/R2_Loader.h"

class R2_AssetBundleLoader : public R2_Loader<> {
 public:
  static constexpr float bundleWeight = 0.5f;
  static constexpr int32_t assumeSize = 102400;

  std::string LoaderName() const override { return "AssetBundle"; }
  std::shared_ptr<R2_Loader<>> Init(std::shared_ptr<R2_Asset> asset, std::string basePath) override;
  engine::Task Load() override;

  void OnManifestError(const std::string& error);
  void OnLoadBundleError(const std::string& error);

  std::string bundleGroup;
  std::string bundleName;
  std::optional<std::string> assetName;
  std::optional<std::string> subAssetName;

 private:
  static engine::Task Run(std::shared_ptr<R2_AssetBundleLoader> self);
  void Pick(const std::shared_ptr<engine::assets::ContentPack>& pack, const std::string& packUrl);
};
