/*
 * Brings a pack group's manifest into memory and hands out the packs it lists. The routine
 * downloads the file, keeps a copy on the device (unpacking it first if requirePress is set) and
 * parses it into dataT. A failure on the way leads once to the embedded copy, and a failure there
 * ends the routine with an error. The pack queries depend on dataT and give nothing before it is
 * set. Callbacks hold the manifest weakly, so a pending step does not keep it alive.
 */
#include "game/content/R2_AssetBundleManifest.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/assets/PackLayout.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/content/R2_AssetT.h"
#include "game/content/R2_Config.h"
#include "game/content/R2_ReadAllBytesAsync.h"
#include "game/content/R2_WWW.h"
#include "game/content/Resources2.h"

namespace fs = std::filesystem;
using engine::assets::Hash128;

std::map<std::string, std::shared_ptr<R2_AssetBundleManifest>>&
R2_AssetBundleManifest::manifestDict() {
  return R2_State::Get().manifestDict;
}

uint32_t& R2_AssetBundleManifest::total() {
  return R2_State::Get().manifestTotal;
}

// The answer may still be loading or may have ended in error: a failed entry is neither removed
// nor restarted here. basePath counts only for the call that makes the entry.
std::shared_ptr<R2_AssetBundleManifest> R2_AssetBundleManifest::Get(const std::string& basePath,
                                                                    const std::string& group,
                                                                    bool autoNew) {
  const std::string key = group.empty() ? kNoGroupKey : group;
  auto& dict = manifestDict();
  if (auto it = dict.find(key); it != dict.end()) return it->second;
  if (!autoNew) return nullptr;
  auto m = std::make_shared<R2_AssetBundleManifest>();
  m->basePath = basePath;
  m->bundleGroup = group;
  // Entered before the start, so a request for the same group made during StartRoutine finds this
  // entry and makes no second one.
  dict[key] = m;
  m->StartRoutine();
  return m;
}

// The download URL, the cached file, the embedded path and the key given to CryptBytes are all
// built from this name, so they change together.
std::string R2_AssetBundleManifest::manifestName() const {
  return bundleGroup.empty() ? R2_Platform::PlatformName() : bundleGroup;
}

std::string R2_AssetBundleManifest::ManifestCopyPath() const {
  return R2_AssetBundle::CachePath() + manifestName() + R2_AssetBundle::CacheExtension();
}

void R2_AssetBundleManifest::OnRoutineStart() {
  R2_Loader::OnRoutineStart();
  url = R2_AssetBundle::GetBundleURL(basePath, manifestName(), true);
  std::weak_ptr<R2_AssetBundleManifest> weak = self();
  auto www = R2_WWW<R2_Bytes>::Create(url, false);
  if (Resources2* api = Resources2::Api()) www->timeout = api->config.manifestTimeOut;
  www->SetOnComplete([weak](const R2_Bytes& bytes) {
    if (auto m = weak.lock()) m->OnDownloaded(bytes);
  });
  www->SetOnError([weak](const std::string&) {
    engine::Log("OnManifestLocalError");
    // The empty reason makes FromEmbedded skip its warning; the embedded copy is still tried.
    if (auto m = weak.lock()) m->FromEmbedded("");
  });
  step_ = www;
  www->StartRoutine();
}

// With requirePress the bytes are useless until OnRoutineUpdate has unpacked the .temp file, so a
// failed write means falling back. Otherwise the bytes in memory serve as they are, and a failed
// write costs only a warning.
void R2_AssetBundleManifest::OnDownloaded(const R2_Bytes& bytes) {
  total() = uint32_t(bytes.size());
  const std::string copy = ManifestCopyPath();
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (R2_AssetBundle::requirePress()) {
    if (!engine::platform::WriteFileAtomic(copy + ".temp", view)) {
      FromEmbedded("Cannot write " + copy + ".temp");
      return;
    }
    unpackPending_ = true;
    return;
  }
  if (!engine::platform::WriteFileAtomic(copy, view)) engine::LogWarning("Cannot write " + copy);
  OnBytes(bytes, true);
}

// The flag stays set while DeCompress answers false, so the same file is tried again on the next
// update. A bad result shows up in the read or in OnBytes, and both lead to the embedded copy.
void R2_AssetBundleManifest::OnRoutineUpdate() {
  if (!unpackPending_) return;
  const std::string copy = ManifestCopyPath();
  if (!Resources2::DeCompress(copy + ".temp", copy)) return;  // another unpacking had this frame
  unpackPending_ = false;
  std::error_code ec;
  fs::remove(copy + ".temp", ec);
  std::weak_ptr<R2_AssetBundleManifest> weak = self();
  auto reader = R2_ReadAllBytesAsync::Create(
      copy,
      [weak](const R2_Bytes& bytes) {
        if (auto m = weak.lock()) m->OnBytes(bytes, true);
      },
      [weak](const std::string& e) {
        // The server's file did not unpack: the embedded copy serves.
        if (auto m = weak.lock()) m->FromEmbedded(e);
      });
  if (!reader->_ended) step_ = reader;
}

// triedEmbedded_ is set before the load, so the embedded copy is asked for once however many
// failures arrive, and its own failure cannot lead back here.
void R2_AssetBundleManifest::FromEmbedded(const std::string& why) {
  if (_ended || triedEmbedded_) return;
  triedEmbedded_ = true;
  if (!why.empty()) engine::LogWarning("ManifestError : " + why + "\n" + url);
  std::weak_ptr<R2_AssetBundleManifest> weak = self();
  auto embedded = Resources2::Load_Resources<R2_Bytes>("ab/" + manifestName());
  if (!embedded) {
    ManifestError("Embedded manifest unavailable");
    return;
  }
  embedded->_internal = true;
  embedded->Set_OnComplete([weak](const R2_Bytes& bytes) {
    if (auto m = weak.lock()) m->OnBytes(bytes, false);
  });
  embedded->Set_OnError([weak](const std::string& e) {
    if (auto m = weak.lock()) m->ManifestError(e);
  });
}

void R2_AssetBundleManifest::OnBytes(const R2_Bytes& bytes, bool downloaded) {
  if (_ended) return;
  // A downloaded copy that cannot be used falls back to the embedded one,
  // as a failed download does.
  auto failed = [&](const std::string& e) {
    if (downloaded && !triedEmbedded_)
      FromEmbedded(e);
    else
      ManifestError(e);
  };
  if (bytes.empty()) {
    failed("manifestBA should not be null!");
    return;
  }
  // CryptBytes works in place and the caller's bytes are const, hence the copy.
  R2_Bytes plain = bytes;
  if (R2_AssetBundle::requireCrypt())
    engine::assets::CryptBytes(plain.data(), plain.size(), manifestName());
  auto pack = engine::assets::ContentPack::Open(
      std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
  if (!pack) {
    failed("AssetBundle Manifest should not be null! - " + url +
           " bytes: " + std::to_string(bytes.size()));
    return;
  }
  const auto* object =
      pack->Find(engine::assets::kManifestObjectName, engine::assets::PackObjectType::Manifest);
  dataT = object ? engine::assets::PackManifest::Parse(object->data) : nullptr;
  step_.reset();
  EndRoutine();
  // Needs dataT, set above: the list of hashes to keep comes from it.
  CleanOldCacheFiles();
}

void R2_AssetBundleManifest::ManifestError(const std::string& e) {
  if (_ended) return;
  engine::LogWarning("ManifestError : " + e + "\n" + url);
  // Ending in error (rather than waiting for good) lets every request of
  // the group fail with a message and free its loader slot.
  error = e;
  step_.reset();
  EndRoutine();
}

// Looks up without starting anything, unlike LoadBundle, so a listed pack that nobody has
// requested yet also gives null.
std::shared_ptr<R2_AssetBundle> R2_AssetBundleManifest::GetBundle(const std::string& name) {
  if (name.empty()) {
    engine::LogWarning("Something wrong, bundleName should not be null or empty!");
    return nullptr;
  }
  if (!dataT) {
    engine::LogWarning("Manifest error - Can not load <" + name + ">");
    return nullptr;
  }
  auto it = bundleDict.find(name);
  return it == bundleDict.end() ? nullptr : it->second;
}

std::optional<Hash128> R2_AssetBundleManifest::GetHash128(const std::string& name) const {
  if (!dataT) return std::nullopt;
  return dataT->GetAssetBundleHash(name);
}

std::shared_ptr<R2_AssetBundle> R2_AssetBundleManifest::LoadBundle(const std::string& name) {
  if (!dataT) {
    engine::LogWarning("Manifest error, can not load <" + name + ">");
    return nullptr;
  }
  if (auto it = bundleDict.find(name); it != bundleDict.end()) return it->second;
  const auto hash = dataT->GetAssetBundleHash(name);
  if (!hash) return nullptr;  // not a pack of this manifest
  engine::Log("LoadBundle: " + name);
  auto bundle = R2_AssetBundle::Create(name, *hash, basePath);
  std::weak_ptr<R2_AssetBundleManifest> weak = self();
  std::weak_ptr<R2_AssetBundle> weakBundle = bundle;
  // The pack is held weakly because it would otherwise own itself through its callback. The
  // pointer comparison keeps a late error of an old pack from removing a newer one entered under
  // the same name.
  bundle->SetOnError([weak, weakBundle, name](const std::string& e) {
    engine::LogError("Bundle error:: " + name + ":" + e);
    auto m = weak.lock();
    auto b = weakBundle.lock();
    if (m && b) {
      auto it = m->bundleDict.find(name);
      if (it != m->bundleDict.end() && it->second == b) m->bundleDict.erase(it);
    }
  });
  // Entered before the start, so an error raised during StartRoutine finds the entry and can erase
  // it; the other order would leave the failed pack in the dictionary.
  bundleDict[name] = bundle;
  bundle->StartRoutine();
  return bundle;
}

// nullopt means there is no manifest to ask, an empty list that nothing is left to wait for. With
// dependencies a, b and c, where a has ended and c is not in the manifest, the answer holds b
// alone.
std::optional<std::vector<std::shared_ptr<R2_AssetBundle>>>
R2_AssetBundleManifest::LoadDependencies(const std::string& name) {
  if (!dataT) {
    engine::LogWarning(std::string("Manifest is null : End load manifest =") +
                       (_ended ? "True" : "False"));
    return std::nullopt;
  }
  std::vector<std::shared_ptr<R2_AssetBundle>> out;
  for (const auto& d : dataT->GetAllDependencies(name)) {
    if (d.empty() || d == name) continue;
    auto b = LoadBundle(d);
    if (b && !b->_ended) out.push_back(b);
  }
  return out;
}

// Works by elimination: gathers the files that look like cached packs, strikes out those the
// manifest lists and deletes the rest. Subfolders are not searched.
void R2_AssetBundleManifest::CleanOldCacheFiles() {
  const std::string folder = R2_AssetBundle::CachePath();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    engine::LogWarning("R2_AssetBundleManifest.CleanOldCacheFiles(): CachePath not exist: " +
                       folder);
    return;
  }
  if (!dataT) {
    engine::LogWarning(
        "R2_AssetBundleManifest.CleanOldCacheFiles(): dataT is null! (invalid manifest?)");
    return;
  }
  const std::string ext = R2_AssetBundle::CacheExtension();
  const std::string copyName = manifestName() + ext;
  std::set<std::string> candidates;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const fs::path p = e.path();
    if (p.extension().string() != ext || p.filename().string() == copyName) continue;
    // Files whose stem is not a valid hash are left alone.
    const auto h = Hash128::Parse(p.stem().string());
    if (!h || !h->isValid()) continue;
    std::string s = p.string();
    // The paths are matched as plain text against GetBundleCachePath below; a leftover backslash
    // could make a listed pack look stale and get it deleted.
    std::replace(s.begin(), s.end(), '\\', '/');
    candidates.insert(s);
  }
  for (const auto& name : dataT->GetAllAssetBundles()) {
    if (auto h = dataT->GetAssetBundleHash(name))
      candidates.erase(R2_AssetBundle::GetBundleCachePath(*h));
  }
  for (const auto& path : candidates) {
    fs::remove(path, ec);
    if (ec)
      engine::LogWarning(ec.message() + ": " + path);
    else if (Resources2::LOG_ENABLE())
      engine::Log("Deleting invalid cache : " + path);
  }
}
