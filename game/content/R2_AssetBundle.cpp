#include "game/content/R2_AssetBundle.h"

#include <filesystem>

#include "engine/assets/PackLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/content/R2_AssetT.h"
#include "game/content/R2_Config.h"
#include "game/content/R2_ReadAllBytesAsync.h"
#include "game/content/R2_WWW.h"
#include "game/content/Resources2.h"

namespace fs = std::filesystem;
using engine::assets::Hash128;

int32_t R2_AssetBundle::mode() {
  return R2_State::Get().bundleMode;
}

void R2_AssetBundle::SetMode(int32_t m) {
  int& current = R2_State::Get().bundleMode;
  if (m == 0) {
    engine::LogWarning("Invalid mode: " + std::to_string(current) + " --> " + std::to_string(m));
    return;
  }
  current = m;
}

std::string R2_AssetBundle::SubFolder() {
  std::string folder = engine::assets::PackSubFolder(mode());
  if (folder.empty()) {
    engine::LogWarning("Invalid mode : " + std::to_string(mode()));
    return "m";
  }
  return folder;
}

std::string R2_AssetBundle::ServerExtension() {
  return engine::assets::PackServerExtension(mode());
}
std::string R2_AssetBundle::CacheExtension() {
  return engine::assets::PackCacheExtension(mode());
}

const std::string& R2_AssetBundle::CachePath() {
  std::string& path = R2_State::Get().bundleCachePath;
  if (path.empty()) {
    path = engine::platform::PersistentDataPath().string();
    if (path.empty() || path.back() != '/') path += '/';
    std::error_code ec;
    fs::create_directories(path, ec);
  }
  return path;
}

std::string R2_AssetBundle::GetBundleURL(const std::string& basePath, const std::string& id,
                                         bool preventCache) {
  engine::Log("Mode : " + std::to_string(mode()));
  std::string url =
      basePath + SubFolder() + "/" + R2_Platform::PlatformName() + "/" + id + ServerExtension();
  if (preventCache) {
    // Its own entropy, not the game's seeded source: a cache-buster must
    // differ from run to run, and drawing it must not shift the deals of a
    // seeded run (win-rate batches give the same counts on any thread count).
    thread_local engine::Random buster{engine::FreshSeed()};
    url += "?rnd=" + std::to_string(buster.Range(0, 100000));
  }
  return url;
}

std::string R2_AssetBundle::GetBundleCachePath(const Hash128& hash) {
  return CachePath() + hash.ToString() + CacheExtension();
}

bool R2_AssetBundle::HasCache(const Hash128& hash) {
  std::error_code ec;
  return fs::is_regular_file(GetBundleCachePath(hash), ec);
}

uint32_t& R2_AssetBundle::total() {
  return R2_State::Get().bundleTotal;
}

std::shared_ptr<R2_AssetBundle> R2_AssetBundle::Create(std::string name, Hash128 hash,
                                                       const std::string& basePath) {
  auto b = std::make_shared<R2_AssetBundle>();
  b->bundleName = std::move(name);
  b->hash_ = hash;
  b->bundleCacheFileName = hash.ToString();
  b->bundleURL = GetBundleURL(basePath, b->bundleName, false) + "?h=" + b->bundleCacheFileName;
  return b;
}

void R2_AssetBundle::OnRoutineStart() {
  R2_Loader::OnRoutineStart();
  std::weak_ptr<R2_AssetBundle> weak = self();
  auto embedded = Resources2::Load_Resources<R2_Bytes>("ab/" + bundleCacheFileName);
  if (!embedded) {
    FromCacheOrWeb();
    return;
  }
  embedded->_internal = true;
  embedded->Set_OnComplete([weak](const R2_Bytes& bytes) {
    if (auto b = weak.lock()) b->OnBytes(bytes, false);
  });
  embedded->Set_OnError([weak](const std::string&) {
    if (auto b = weak.lock()) b->FromCacheOrWeb();
  });
}

void R2_AssetBundle::FromCacheOrWeb() {
  std::weak_ptr<R2_AssetBundle> weak = self();
  auto onProgress = [weak](float p) {
    if (auto b = weak.lock()) b->progress = p;
  };
  auto onError = [weak](const std::string& e) {
    if (auto b = weak.lock()) b->Fail(e);
  };
  if (HasCache(hash_)) {
    auto reader = R2_ReadAllBytesAsync::Create(
        GetBundleCachePath(hash_),
        [weak](const R2_Bytes& bytes) {
          if (auto b = weak.lock()) b->OnBytes(bytes, true);
        },
        onError);
    reader->SetOnProgress(onProgress);
    if (!reader->_ended) step_ = reader;
    return;
  }
  auto www = R2_WWW<R2_Bytes>::Create(bundleURL, false);
  www->SetOnProgress(onProgress)->SetOnError(onError)->SetOnComplete([weak](const R2_Bytes& bytes) {
    if (auto b = weak.lock()) b->OnDownloaded(bytes);
  });
  step_ = www;
  www->StartRoutine();
}

void R2_AssetBundle::OnDownloaded(const R2_Bytes& bytes) {
  total() += uint32_t(bytes.size());
  const std::string path = GetBundleCachePath(hash_);
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (requirePress()) {
    if (!engine::platform::WriteFileAtomic(path + ".temp", view)) {
      Fail("Cannot write " + path + ".temp");
      return;
    }
    unpackPending_ = true;  // the frame hook unpacks when it is this frame's turn
    return;
  }
  if (!engine::platform::WriteFileAtomic(path, view)) engine::LogWarning("Cannot write " + path);
  OnBytes(bytes, false);
}

void R2_AssetBundle::OnRoutineUpdate() {
  if (!unpackPending_) return;
  const std::string path = GetBundleCachePath(hash_);
  if (!Resources2::DeCompress(path + ".temp", path)) return;  // another unpacking had this frame
  unpackPending_ = false;
  std::error_code ec;
  fs::remove(path + ".temp", ec);
  if (!fs::is_regular_file(path, ec)) {
    const std::string message =
        "----------> Something wrong: Decompressed file not found!\n" + path;
    engine::Log(message);
    Fail(message);
    return;
  }
  std::weak_ptr<R2_AssetBundle> weak = self();
  auto reader = R2_ReadAllBytesAsync::Create(
      path,
      [weak](const R2_Bytes& bytes) {
        if (auto b = weak.lock()) b->OnBytes(bytes, true);
      },
      [weak](const std::string& e) {
        if (auto b = weak.lock()) b->Fail(e);
      });
  reader->SetOnProgress([weak](float p) {
    if (auto b = weak.lock()) b->progress = p;
  });
  if (!reader->_ended) step_ = reader;
}

void R2_AssetBundle::OnBytes(const R2_Bytes& bytes, bool fromCacheFile) {
  if (_ended) return;
  if (bytes.empty()) {
    engine::LogWarning("LoadFromBytes error - bytes is null or empty!");
    Fail("LoadFromBytes error - bytes is null or empty!");
    return;
  }
  // Unscrambled in a copy of its own; a plain pack is read where it lies.
  const bool scrambled = requireCrypt();
  R2_Bytes unscrambled;
  if (scrambled) {
    unscrambled = bytes;
    engine::assets::CryptBytes(unscrambled.data(), unscrambled.size(), bundleName);
  }
  const R2_Bytes& plain = scrambled ? unscrambled : bytes;
  auto pack = engine::assets::ContentPack::Open(
      std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
  if (pack) {
    pack->name = bundleName;
  } else if (fromCacheFile) {
    // A damaged cache file would otherwise fail this pack on every start;
    // without it the next request downloads the pack again.
    std::error_code ec;
    fs::remove(GetBundleCachePath(hash_), ec);
  }
  progress = 1;
  dataT = pack;
  step_.reset();
  EndRoutine();
}

void R2_AssetBundle::Fail(const std::string& message) {
  if (_ended) return;
  error = message;
  step_.reset();
  EndRoutine();
}
