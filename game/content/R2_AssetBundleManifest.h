// Content layer: the content-pack manifest of one pack group, as a routine.
//
// Made on the first request of its group and kept for the run: downloads
// the manifest (with a time limit; the URL carries a random number so no
// cache between answers it), falls back to the embedded copy, opens it, and
// then cleans the device cache of pack files the manifest no longer lists.
// It makes and keeps the pack routines of its group (a failed pack is
// forgotten, so a later request tries again).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/PackManifest.h"
#include "game/content/R2_AssetBundle.h"
#include "game/content/R2_Loader.h"

class R2_AssetBundleManifest
    : public R2_Loader<std::shared_ptr<engine::assets::PackManifest>, R2_AssetBundleManifest> {
 public:
  static constexpr const char* kNoGroupKey = "$r3_ab_ng";

  static std::map<std::string, std::shared_ptr<R2_AssetBundleManifest>>& manifestDict();
  static uint32_t& total();  // size of the last manifest download
  // The manifest of a group (made and started when new and autoNew).
  static std::shared_ptr<R2_AssetBundleManifest> Get(const std::string& basePath,
                                                     const std::string& bundleGroup, bool autoNew);

  std::string manifestName() const;  // the group, or the platform name
  std::string ManifestCopyPath() const;

  // Queries
  std::shared_ptr<R2_AssetBundle> GetBundle(const std::string& name);
  std::optional<engine::assets::Hash128> GetHash128(const std::string& name) const;
  std::shared_ptr<R2_AssetBundle> LoadBundle(const std::string& name);
  std::optional<std::vector<std::shared_ptr<R2_AssetBundle>>> LoadDependencies(
      const std::string& name);
  void CleanOldCacheFiles();

  bool canStartRoutine() override { return true; }
  void OnRoutineStart() override;
  void OnRoutineUpdate() override;
  std::string ToString() const override { return "R2_AssetBundleManifest " + manifestName(); }

  std::string url;
  bool localManifest = false;  // declared, not used
  std::string basePath;
  std::string bundleGroup;
  std::map<std::string, std::shared_ptr<R2_AssetBundle>> bundleDict;

 private:
  void OnDownloaded(const R2_Bytes& bytes);
  void FromEmbedded(const std::string& why);
  void OnBytes(const R2_Bytes& bytes, bool downloaded);
  void ManifestError(const std::string& error);

  bool unpackPending_ = false;
  bool triedEmbedded_ = false;
  std::shared_ptr<R2_Routine> step_;
};
