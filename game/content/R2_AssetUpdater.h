// Content layer: decides, for one request, which place to try first, what
// to fall back to and when to refresh a local copy from the web.
//
// The state is a bit-coded word: the phase in bits 0-2 (Local, Remote,
// AssetBundle, Complete, Error) and the result of each source (embedded
// copy bits 4-5, local cache 6-7, web 8-9: 1 trying, 2 succeeded, 3 failed).
// After each result the state table says whether to end or what to try
// next; the request is told after the step, so a request that was
// delivered can keep refreshing in the background.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/content/R2_Asset.h"
#include "game/content/R2_Config.h"
#include "game/content/R2_Loader.h"

struct R2_UpdateState {
  enum : int32_t {
    Idle = 0,
    Local = 1,
    Remote = 2,
    AssetBundle = 3,
    Complete = 4,
    Error = 5,
    M = 7,
    E0 = 16,
    E1 = 32,
    E2 = 48,
    EM = 48,
    BL0 = 64,
    BL1 = 128,
    BL2 = 192,
    LM = 192,
    BR0 = 256,
    BR1 = 512,
    BR2 = 768,
    RM = 768,
    L0 = 65,
    L1 = 129,
    L2 = 193,
    L1_R0 = 388,
    L1_R1 = 644,
    L1_R2 = 900,
    L2_E0 = 209,
    L2_E1 = 225,
    L2_E2 = 241,
    L2_E1_R0 = 481,
    L2_E1_R1 = 737,
    L2_E1_R2 = 993,
    L2_E2_R0 = 497,
    L2_E2_R1 = 753,
    L2_E2_R2 = 1009,
    R0 = 258,
    R1 = 514,
    R2 = 770,
    R2_L0 = 834,
    R2_L1 = 898,
    R2_L2 = 962,
    R2_L2_E0 = 978,
    R2_L2_E1 = 994,
    R2_L2_E2 = 1010,
    Loading = 192,
  };
};
std::string R2_UpdateStateName(int32_t state);  // "L1_R0", or the number

class R2_AssetUpdater : public std::enable_shared_from_this<R2_AssetUpdater> {
 public:
  static int32_t& COUNT();
  static std::shared_ptr<R2_URLConfig>& config();  // the shared default base paths

  explicit R2_AssetUpdater(std::shared_ptr<R2_Asset> asset);

  void StartLoad();
  std::string GetBasePath(R2_AssetLocation loc);

  int32_t updaterId = 0;
  bool ended = false;
  bool loaderChanged = false;
  std::shared_ptr<R2_RequestLoader> loader;
  std::shared_ptr<R2_Asset> asset;
  int32_t status = R2_UpdateState::Idle;

  // Writes a web answer into the local cache (ids that would lead outside
  // the cache folder are refused with a warning). Answers whether it wrote.
  static bool UpdateLocal(const std::string& localPath, const std::string& id,
                          const std::string& bytes);

 private:
  enum class Source { Embedded, Local, Web };
  void Load(Source source, bool deliver, bool fail);
  void OnLoaded(Source source, bool deliver, std::any data);
  void OnFailed(Source source, bool fail, const std::string& message);
  void UpdateState();
  void SetResult(Source source, int result);  // 1 trying, 2 succeeded, 3 failed
  void SetPhase(int32_t phase) { status = (status & ~R2_UpdateState::M) | phase; }
  void End();
  std::string lastError_;   // the latest failure, also given for places the request does not name
  bool delivered_ = false;  // the request has had its one answer
  void Use(std::shared_ptr<R2_RequestLoader> next, R2_AssetLocation place,
           R2_LogLocation logLocation, Source source, bool deliver, bool fail);
};
