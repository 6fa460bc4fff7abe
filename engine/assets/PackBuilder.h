// Module: building content packs for the server and the application
//
// Turns packs described in memory into the two layouts the content layer
// reads (mode 25 shown; other modes change the folder and extensions):
//
//   server/unc/<platform>/<pack name>.z      LZMA container of the scrambled pack
//   server/unc/<platform>/<manifest name>.z  the same for the manifest pack
//   Resources/ab/<pack hash>                 embedded copy: scrambled, not packed
//   Resources/ab/<manifest name>
//
// The manifest name is the pack group, or the platform name when there is
// none. A pack's hash is the 128-bit hash of its plain bytes. Pack names
// are lower-cased path-like names ("mapdata/chapter1"): segments of
// letters, digits, "_", "-" and ".", never "." or ".." alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentPack.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/PackLayout.h"

namespace engine::assets {

struct PackSource {
  std::string name;
  std::vector<PackObject> objects;
  std::vector<std::string> dependencies;  // direct; the manifest lists them transitively
};

struct PackBuildOptions {
  int mode = kDefaultPackMode;
  std::string platform = "Linux";
  std::string group;  // empty: the manifest is named after the platform
};

struct BuiltPack {
  std::string name;
  Hash128 hash;
  size_t size = 0;        // plain bytes
  size_t serverSize = 0;  // bytes of the server file
};

struct PackBuildResult {
  std::string manifestName;
  std::vector<BuiltPack> packs;
};

bool IsValidPackName(std::string_view name);
bool IsValidPackMode(int mode);

// Writes both layouts; `serverDir` or `resourcesDir` may be empty to skip
// one. Embedded copies of packs no longer built are removed from
// resourcesDir/ab. Answers false and a reason on the first problem.
bool BuildPacks(std::vector<PackSource> packs, const PackBuildOptions& options,
                const std::filesystem::path& serverDir, const std::filesystem::path& resourcesDir,
                PackBuildResult& result, std::string* error = nullptr);

}  // namespace engine::assets
