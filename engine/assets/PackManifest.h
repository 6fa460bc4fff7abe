// Module: content-pack manifest
//
// The list of every pack of one pack group: its name, its 128-bit content
// hash and the packs it needs. It travels as the object "assetbundlemanifest"
// (type Manifest) inside a pack of its own. JSON form:
//   {"bundles":[{"name":"mapdata/chapter1","hash":"<32 hex>","dependencies":["tileset/3"]}]}
// Parsing checks names, hashes and that every dependency is itself listed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Hash128.h"

namespace engine::assets {

inline constexpr const char* kManifestObjectName = "assetbundlemanifest";

struct PackManifestEntry {
  std::string name;
  std::string hash;
  std::vector<std::string> dependencies;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("hash", hash);
    v("dependencies", dependencies);
  }
};

class PackManifest {
 public:
  static std::shared_ptr<PackManifest> Parse(std::string_view json, std::string* error = nullptr);
  std::string ToJson() const;

  // Queries, by exact pack name
  std::vector<std::string> GetAllAssetBundles() const;
  std::optional<Hash128> GetAssetBundleHash(std::string_view name) const;
  // Every pack `name` needs, directly or through others, each once.
  std::vector<std::string> GetAllDependencies(std::string_view name) const;

  std::vector<PackManifestEntry> bundles;

 private:
  const PackManifestEntry* Entry(std::string_view name) const;
};

}  // namespace engine::assets
