/*
 * Walks one request through the local cache, the web and the embedded copy until one of them
 * answers. StartLoad picks the first source, SetResult records each outcome in the status word,
 * and UpdateState reads that word to end or to call Load for the next source. Load can report a
 * failure at once, so these methods may nest several deep. Delivery comes after the table step,
 * and delivered_ holds the request to one answer. AssetBundle requests bypass the table and take
 * the pack loader's result directly.
 */
#include "game/content/R2_AssetUpdater.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "game/content/R2_AssetBundleLoader.h"
#include "game/content/R2_FileIOLoader.h"
#include "game/content/R2_ResourcesLoader.h"
#include "game/content/R2_State.h"
#include "game/content/R2_WebLoader.h"

namespace fs = std::filesystem;
using S = R2_UpdateState;

namespace {

// Searching goes on behind the inserted text, so a///b with // turned into / gives a//b. The
// pattern must not be empty: it would match everywhere and the loop would not end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

std::string Without(std::string s, const std::string& chars) {
  std::erase_if(s, [&](char c) { return chars.find(c) != std::string::npos; });
  return s;
}

// Local cache files older than this are refreshed from the web after delivery.
constexpr double kLocalFreshSeconds = 300;

// A time ahead of the clock gives a negative number, which UpdateState counts as fresh.
double SecondsSince(fs::file_time_type t) {
  return std::chrono::duration<double>(fs::file_time_type::clock::now() - t).count();
}

}  // namespace

std::string R2_UpdateStateName(int32_t state) {
  static const std::pair<int32_t, const char*> kNames[] = {
      {S::Idle, "Idle"},
      {S::Local, "Local"},
      {S::Remote, "Remote"},
      {S::AssetBundle, "AssetBundle"},
      {S::Complete, "Complete"},
      {S::Error, "Error"},
      {S::E1, "E1"},
      {S::E2, "E2"},
      {S::L0, "L0"},
      {S::L1, "L1"},
      {S::L2, "L2"},
      {S::L1_R0, "L1_R0"},
      {S::L1_R1, "L1_R1"},
      {S::L1_R2, "L1_R2"},
      {S::L2_E0, "L2_E0"},
      {S::L2_E1, "L2_E1"},
      {S::L2_E2, "L2_E2"},
      {S::L2_E1_R0, "L2_E1_R0"},
      {S::L2_E1_R1, "L2_E1_R1"},
      {S::L2_E1_R2, "L2_E1_R2"},
      {S::L2_E2_R0, "L2_E2_R0"},
      {S::L2_E2_R1, "L2_E2_R1"},
      {S::L2_E2_R2, "L2_E2_R2"},
      {S::R0, "R0"},
      {S::R1, "R1"},
      {S::R2, "R2"},
      {S::R2_L0, "R2_L0"},
      {S::R2_L1, "R2_L1"},
      {S::R2_L2, "R2_L2"},
      {S::R2_L2_E0, "R2_L2_E0"},
      {S::R2_L2_E1, "R2_L2_E1"},
      {S::R2_L2_E2, "R2_L2_E2"},
  };
  for (const auto& [v, n] : kNames)
    if (v == state) return n;
  return std::to_string(state);
}

int32_t& R2_AssetUpdater::COUNT() {
  return R2_State::Get().updaterCount;
}

std::shared_ptr<R2_URLConfig>& R2_AssetUpdater::config() {
  auto& c = R2_State::Get().urlConfig;
  if (!c) c = std::make_shared<R2_URLConfig>();
  return c;
}

R2_AssetUpdater::R2_AssetUpdater(std::shared_ptr<R2_Asset> a) : asset(std::move(a)) {
  updaterId = COUNT()++;
  asset->stLoadTime = R2_Process::Now();
  if (asset->log) asset->log->updater = updaterId;
}

// An empty answer from the request's customURL falls through to the shared config. The platform
// folder is added to either base, but only for packs from the web.
std::string R2_AssetUpdater::GetBasePath(R2_AssetLocation loc) {
  std::string base;
  if (asset->customURL) base = asset->customURL->GetBasePath(loc);
  if (base.empty()) base = config()->GetBasePath(loc);
  if (loc == R2_AssetLocation::Web && asset->typeT->kind == R2_Kind::Pack)
    base += R2_Platform::PlatformName() + "/";
  return base;
}

void R2_AssetUpdater::StartLoad() {
  asset->TriggerOnStart();
  if (asset->check_AssetBundle()) {
    SetPhase(S::AssetBundle);
    if (asset->log) asset->log->location = R2_LogLocation::AssetBundle;
    auto next = std::make_shared<R2_AssetBundleLoader>();
    std::weak_ptr<R2_AssetUpdater> weak = weak_from_this();
    next->onComplete = [weak](std::any data) {
      if (auto u = weak.lock()) {
        u->SetPhase(S::Complete);
        u->asset->TriggerOnComplete(std::move(data));
        u->End();
      }
    };
    next->onError = [weak](bool, const std::string& message) {
      if (auto u = weak.lock()) {
        u->SetPhase(S::Error);
        u->asset->TriggerOnError(message);
        u->End();
      }
    };
    next->Init(asset, GetBasePath(R2_AssetLocation::AssetBundle));
    loader = next;
    loaderChanged = true;
    return;
  }
  // When both places are named, this puts the web first for packs, whatever the request preferred.
  if (asset->typeT->kind == R2_Kind::Pack) asset->preferLocalContent = false;
  const bool web = asset->check_Web(), local = asset->check_Local();
  const bool embedded = asset->check_Resources() || asset->check_StreamingAssets();
  if (!web && !local) {
    // The phase stays Idle here, so the result reads as plain E1 (32) or E2 (48), which
    // UpdateState ends on.
    Load(Source::Embedded, true, true);
  } else if (local && !web) {
    SetPhase(S::Local);
    Load(Source::Local, true, !embedded);
  } else if (web && !local) {
    SetPhase(S::Remote);
    Load(Source::Web, true, !embedded);
  } else if (asset->preferLocalContent) {
    SetPhase(S::Local);
    Load(Source::Local, true, false);
  } else {
    SetPhase(S::Remote);
    Load(Source::Web, true, false);
  }
}

// Clears the source's two bits first, so a new result replaces the old one. A local success is 2
// << 6 = 128, which with phase Local (1) makes 129, L1.
void R2_AssetUpdater::SetResult(Source source, int result) {
  switch (source) {
    case Source::Embedded:
      status = (status & ~S::EM) | (result << 4);
      break;
    case Source::Local:
      status = (status & ~S::LM) | (result << 6);
      break;
    case Source::Web:
      status = (status & ~S::RM) | (result << 8);
      break;
  }
}

// The updater owns the loader and the loader owns these callbacks, so both are captured weakly to
// avoid a cycle.
void R2_AssetUpdater::Use(std::shared_ptr<R2_RequestLoader> next, R2_AssetLocation place,
                          R2_LogLocation logLocation, Source source, bool deliver, bool fail) {
  SetResult(source, 1);
  if (asset->log) asset->log->location = logLocation;
  std::weak_ptr<R2_AssetUpdater> weak = weak_from_this();
  std::weak_ptr<R2_RequestLoader> weakLoader = next;
  next->onComplete = [weak, weakLoader, source, deliver](std::any data) {
    auto u = weak.lock();
    if (!u || u->loader != weakLoader.lock()) return;  // a replaced loader has no say
    u->OnLoaded(source, deliver, std::move(data));
  };
  next->onError = [weak, weakLoader, source, fail](bool, const std::string& message) {
    auto u = weak.lock();
    if (!u || u->loader != weakLoader.lock()) return;
    u->OnFailed(source, fail, message);
  };
  next->Init(asset, GetBasePath(place));
  loader = std::move(next);
  loaderChanged = true;
}

// A success may answer the request if `deliver` is set, a failure if `fail` is; a background
// refresh passes false for both. A place the request does not name fails on the spot with the last
// error, so the table moves on without a loader.
void R2_AssetUpdater::Load(Source source, bool deliver, bool fail) {
  switch (source) {
    case Source::Local:
      if (!asset->check_Local()) return OnFailed(source, fail, lastError_);
      return Use(std::make_shared<R2_FileIOLoader>(), R2_AssetLocation::Local,
                 R2_LogLocation::Local, source, deliver, fail);
    case Source::Web:
      if (!asset->check_Web()) return OnFailed(source, fail, lastError_);
      return Use(std::make_shared<R2_WebLoader>(), R2_AssetLocation::Web, R2_LogLocation::Web,
                 source, deliver, fail);
    case Source::Embedded:
      if (asset->check_Resources()) {
        if (asset->check_StreamingAssets())
          engine::LogWarning(
              "Asset can not be in both place Resources & Streaming Assets ? What the different, "
              "then?\nWhy bother moving from StreamingAssets to Resources or vice versal?");
        return Use(std::make_shared<R2_ResourcesLoader>(), R2_AssetLocation::Resources,
                   R2_LogLocation::Resources, source, deliver, fail);
      }
      // Counts as Embedded although R2_WebLoader does the work, so OnLoaded does not write the
      // answer to the local cache.
      if (asset->check_StreamingAssets())
        return Use(std::make_shared<R2_WebLoader>(), R2_AssetLocation::StreamingAssets,
                   R2_LogLocation::StreamingAssets, source, deliver, fail);
      return OnFailed(source, fail, lastError_);
  }
}

// The table steps while the phase still names the starting source; delivery then turns it to
// Complete. A stale local copy goes from 129 (L1) to 385 as the web refresh starts, to 388 (L1_R0)
// on delivery and to 644 (L1_R1) when the refresh succeeds.
void R2_AssetUpdater::OnLoaded(Source source, bool deliver, std::any data) {
  // A web answer also refreshes the local copy (not for content packs, whose
  // cache is their own).
  if (source == Source::Web && asset->check_Local() && asset->typeT->kind != R2_Kind::Pack &&
      asset->www)
    UpdateLocal(config()->GetBasePath(R2_AssetLocation::Local), asset->assetId,
                asset->www->bytes());
  SetResult(source, 2);
  UpdateState();
  if (deliver && !delivered_) {
    delivered_ = true;
    SetPhase(S::Complete);
    asset->TriggerOnComplete(std::move(data));
  }
}

// For a local-only request without an embedded copy, the local failure nests into Embedded and
// then Web, which both fail at once. The innermost call reaches L2_E2_R2 (1009), ends and delivers
// the local error; the outer calls find delivered_ set.
void R2_AssetUpdater::OnFailed(Source source, bool fail, const std::string& message) {
  if (!message.empty()) lastError_ = message;
  SetResult(source, 3);
  UpdateState();
  // Only the first failure that may fail the request is delivered: the
  // fall-backs tried by the state step report theirs first.
  if (fail && !delivered_) {
    delivered_ = true;
    SetPhase(S::Error);
    asset->TriggerOnError(lastError_);
  }
}

// Matches the whole word, phase included, so moving a SetPhase call changes which case is hit: 644
// is L1_R1, but 641, the same results with phase Local, falls to default.
void R2_AssetUpdater::UpdateState() {
  const bool noEmbedded = !(asset->check_Resources() || asset->check_StreamingAssets());
  switch (status) {
    case S::E1:
    case S::E2:
      End();
      break;
    case S::L1:
      // Refreshing needs a web place; a local-only request just ends.
      if (!asset->check_Web() || SecondsSince(asset->lastModification) < kLocalFreshSeconds)
        End();
      else
        Load(Source::Web, false, false);
      break;
    case S::L2:
      Load(Source::Embedded, true, !asset->check_Web());
      break;
    case S::L2_E1:
      // The embedded data is what gets delivered, so the outcome of this web try is not reported.
      // Without a web place it fails at once and ends as L2_E1_R2.
      Load(Source::Web, false, false);
      break;
    case S::L2_E2:
      Load(Source::Web, true, true);
      break;
    case S::R1:
    case S::L1_R1:
    case S::L2_E1_R1:
    case S::L2_E2_R1:
      End();
      break;
    // A refresh after an embedded delivery reports with the phase Complete,
    // as L1_R1 and L1_R2 do: the same ends as L2_E1_R1 and L2_E1_R2.
    case S::L2_E1_R1 - S::Local + S::Complete:
    case S::L2_E1_R2 - S::Local + S::Complete:
      End();
      break;
    case S::R2:
      // Web-only requests pass here too: the unnamed local place fails at once, giving R2_L2 (2 +
      // 192 + 768 = 962), and the embedded copy is tried next.
      Load(Source::Local, true, noEmbedded);
      break;
    case S::R2_L1:
    case S::L1_R2:
    case S::L2_E1_R2:
    case S::R2_L2_E1:
    case S::L2_E2_R2:
    case S::R2_L2_E2:
      End();
      break;
    case S::R2_L2:
      Load(Source::Embedded, true, true);
      break;
    default:
      engine::LogWarning(asset->assetId + " Unsupported state : " + R2_UpdateStateName(status));
      End();
      break;
  }
}

// Letting the loader go also silences it, since the callbacks set in Use compare it with this
// pointer.
void R2_AssetUpdater::End() {
  ended = true;
  loader.reset();
  loaderChanged = false;
}

// Turns the id into a relative path: a:b//c?v=2 becomes ab//c?v=2, then ab/c?v=2, then ab/cv2. An
// id of stripped characters alone, such as ?&, leaves nothing and is refused. OnLoaded ignores the
// answer, so a failed write does not hold up delivery.
bool R2_AssetUpdater::UpdateLocal(const std::string& localPath, const std::string& id,
                                  const std::string& bytes) {
  std::string rel = ReplaceAll(Without(id, ":"), "//", "/");
  rel = Without(rel, ";?&%=");
  const fs::path root = localPath;
  const fs::path path = localPath + "/" + rel;
  // An id must never write outside the cache folder ("..", links).
  if (rel.empty() || !engine::platform::IsInside(root, path) ||
      fs::path(path).lexically_normal() == root.lexically_normal()) {
    engine::LogWarning("UpdateLocal refused, the id leads outside the local cache: " + id);
    return false;
  }
  if (!engine::platform::WriteFileAtomic(path, bytes)) {
    engine::LogWarning("UpdateLocal could not write " + path.string());
    return false;
  }
  return true;
}
