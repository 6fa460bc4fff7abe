#include "engine/assets/PackBuilder.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/LzmaContainer.h"
#include "engine/assets/PackManifest.h"
#include "engine/core/Strings.h"
#include "engine/platform/Platform.h"

namespace engine::assets {
namespace fs = std::filesystem;
namespace {

bool BuildFail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// The bytes as they are stored: scrambled when the mode says so, then
// packed into the LZMA container for the server when it says so.
bool ServerForm(std::string bytes, const std::string& key, int mode, std::string& embedded,
                std::string& server, std::string* error) {
  if (mode & kModeEncrypt) CryptBytes(bytes, key);
  embedded = bytes;
  if (mode & kModeRecompress) return LzmaCompress(bytes, server, error);
  server = std::move(bytes);
  return true;
}

bool Write(const fs::path& path, const std::string& bytes, std::string* error) {
  if (!platform::WriteFileAtomic(path, bytes))
    return BuildFail(error, "cannot write " + path.string());
  return true;
}

}  // namespace

bool IsValidPackName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPackObjectName) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view seg = name.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

bool IsValidPackMode(int mode) {
  return mode > 0 && (mode & ~(7 | kModeEncrypt | kModeRecompress)) == 0 &&
         !PackSubFolder(mode).empty();
}

bool BuildPacks(std::vector<PackSource> packs, const PackBuildOptions& options,
                const fs::path& serverDir, const fs::path& resourcesDir, PackBuildResult& result,
                std::string* error) {
  if (!IsValidPackMode(options.mode))
    return BuildFail(error, "invalid pack mode " + std::to_string(options.mode));
  if (!IsValidPackName(options.platform) || options.platform.find('/') != std::string::npos)
    return BuildFail(error, "invalid platform name '" + options.platform + "'");
  result = {};
  result.manifestName = options.group.empty() ? options.platform : options.group;
  if (!IsValidPackName(result.manifestName))
    return BuildFail(error, "invalid pack group '" + options.group + "'");

  std::map<std::string, PackSource*> byName;
  for (auto& p : packs) {
    p.name = text::ToLower(p.name);
    for (auto& d : p.dependencies) d = text::ToLower(d);
    if (!IsValidPackName(p.name)) return BuildFail(error, "invalid pack name '" + p.name + "'");
    if (p.name == text::ToLower(result.manifestName))
      return BuildFail(error, "pack '" + p.name + "' has the manifest's name");
    if (!byName.emplace(p.name, &p).second) return BuildFail(error, "pack '" + p.name + "' twice");
  }
  for (auto& p : packs) {
    for (const auto& d : p.dependencies)
      if (!byName.count(d))
        return BuildFail(error, "'" + p.name + "' depends on unknown pack '" + d + "'");
  }

  const fs::path serverFolder = serverDir / PackSubFolder(options.mode) / options.platform;
  const std::string ext = PackServerExtension(options.mode);
  PackManifest manifest;
  std::set<std::string> embeddedNames{result.manifestName};
  for (auto& p : packs) {
    std::string plain, embedded, server, why;
    if (!WritePack(p.objects, plain, &why))
      return BuildFail(error, "pack '" + p.name + "': " + why);
    BuiltPack built{p.name, Hash128::Compute(plain), plain.size(), 0};
    if (!ServerForm(plain, p.name, options.mode, embedded, server, error)) return false;
    built.serverSize = server.size();
    if (!serverDir.empty() && !Write(serverFolder / (p.name + ext), server, error)) return false;
    if (!resourcesDir.empty() &&
        !Write(resourcesDir / "ab" / built.hash.ToString(), embedded, error))
      return false;
    embeddedNames.insert(built.hash.ToString());
    manifest.bundles.push_back({p.name, built.hash.ToString(), {}});
    result.packs.push_back(built);
  }
  // The manifest lists every dependency, direct or not.
  PackManifest direct;
  for (const auto& p : packs) direct.bundles.push_back({p.name, "", p.dependencies});
  for (auto& e : manifest.bundles) e.dependencies = direct.GetAllDependencies(e.name);

  std::string plain, embedded, server;
  if (!WritePack({{kManifestObjectName, PackObjectType::Manifest, "", manifest.ToJson()}}, plain,
                 error))
    return false;
  if (!ServerForm(plain, result.manifestName, options.mode, embedded, server, error)) return false;
  if (!serverDir.empty() && !Write(serverFolder / (result.manifestName + ext), server, error))
    return false;
  if (!resourcesDir.empty()) {
    if (!Write(resourcesDir / "ab" / result.manifestName, embedded, error)) return false;
    // Embedded copies of packs from an earlier build would only bloat the application.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(resourcesDir / "ab", ec)) {
      const std::string n = e.path().filename().string();
      if (Hash128::Parse(n) && !embeddedNames.count(n)) fs::remove(e.path(), ec);
    }
  }
  return true;
}

}  // namespace engine::assets
