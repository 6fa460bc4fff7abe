// Content layer: one content pack, fetched as a routine.
//
// Tried in order: the embedded copy ("ab/" + hash in the built-in
// resources), the cache file (persistent folder + hash + ".c"), a download
// of the server file (unpacked into the cache at most once a frame). The
// bytes are unscrambled with the pack's name and opened. The mode (25 in
// this game) decides the server folder, the extensions, scrambling and
// unpacking. Packs always start (no concurrency limit).
#pragma once

#include <memory>
#include <string>

#include "engine/assets/ContentPack.h"
#include "engine/assets/Hash128.h"
#include "game/content/R2_Loader.h"

class R2_AssetBundle
    : public R2_Loader<std::shared_ptr<engine::assets::ContentPack>, R2_AssetBundle> {
 public:
  enum Mode : int32_t {
    UNC = 1,
    LZ4 = 2,
    LZMA = 3,
    UNC_ENCRYPT = 9,
    LZ4_ENCRYPT = 10,
    LZMA_ENCRYPT = 11,
    UNC_RECOMPRESS = 17,
    LZ4_RECOMPRESS = 18,
    LZMA_RECOMPRESS = 19,
    UNC_ENCRYPT_RECOMPRESS = 25,
    LZ4_ENCRYPT_RECOMPRESS = 26,
    LZMA_ENCRYPT_RECOMPRESS = 27,
  };
  static constexpr int32_t MODE_ENCRYPT = 8;
  static constexpr int32_t MODE_RECOMPRESS = 16;

  // The process-wide mode (per world here); 0 is refused.
  static int32_t mode();
  static void SetMode(int32_t mode);
  static bool requireCrypt() { return (mode() & MODE_ENCRYPT) != 0; }
  static bool requirePress() { return (mode() & MODE_RECOMPRESS) != 0; }

  // Names and places
  static std::string SubFolder();         // "unc" in mode 25
  static std::string ServerExtension();   // ".z" in mode 25
  static std::string CacheExtension();    // ".c" in mode 25
  static const std::string& CachePath();  // the persistent folder, with a final "/"
  static std::string GetBundleURL(const std::string& basePath, const std::string& id,
                                  bool preventCache);
  static std::string GetBundleCachePath(const engine::assets::Hash128& hash);
  static bool HasCache(const engine::assets::Hash128& hash);
  static uint32_t& total();  // bytes downloaded in this run

  static std::shared_ptr<R2_AssetBundle> Create(std::string bundleName,
                                                engine::assets::Hash128 hash,
                                                const std::string& basePath);

  bool canStartRoutine() override { return true; }
  void OnRoutineStart() override;
  void OnRoutineUpdate() override;
  std::string ToString() const override { return "R2_AssetBundle " + bundleName; }

  std::string bundleName;
  std::string bundleURL;
  std::string bundleCacheFileName;
  float progress = 0;

 private:
  void FromCacheOrWeb();
  void OnDownloaded(const R2_Bytes& bytes);
  void OnBytes(const R2_Bytes& bytes, bool fromCacheFile);
  void Fail(const std::string& message);

  engine::assets::Hash128 hash_;
  std::shared_ptr<R2_Routine> step_;  // the routine of the current step
  bool unpackPending_ = false;
};
