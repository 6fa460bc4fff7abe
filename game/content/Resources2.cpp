#include "game/content/Resources2.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/assets/LzmaContainer.h"
#include "engine/assets/PackLayout.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "game/content/R2_AssetUpdater.h"
#include "game/content/R2_State.h"

namespace fs = std::filesystem;

Resources2* Resources2::Api() {
  if (!engine::Application::isPlaying()) return nullptr;
  R2_State& s = R2_State::Get();
  if (Resources2* r = s.api.get()) return r;
  engine::GameObject* go = engine::GameObject::Create("~Resources2");
  engine::DontDestroyOnLoad(go);
  // Known at once: made while a scene is built, it wakes only when the
  // scene is done, and a caller meanwhile (the scene's configuration) must
  // reach this one, not find none or make another.
  Resources2* made = go->AddComponent<Resources2>();
  s.api = made;
  return made;
}

bool& Resources2::LOG_ENABLE() {
  return R2_State::Get().logEnable;
}
std::vector<std::shared_ptr<R2_Routine>>& Resources2::routines() {
  return R2_State::Get().routines;
}
bool& Resources2::canDecompress() {
  return R2_State::Get().canDecompress;
}
std::vector<std::shared_ptr<R2_Log>>& Resources2::logs() {
  return R2_Log::logs();
}

void Resources2::Awake() {
  if (hasConfig) {
    SetConfig(config, true);
  } else {
    config = R2_Config{};
    config.urlConfig = R2_AssetUpdater::config();
  }
  R2_State& s = R2_State::Get();
  if (Resources2* other = s.api.get(); other && other != this) {
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  s.api = this;
  loadedCache = std::make_shared<R2_Cache>("R2.Cache", 100);
}

void Resources2::OnEnable() {
  if (duplicate_) return;
  scheduler_ = StartTask(Schedule(this));
}

void Resources2::OnApplicationQuit() {
  R2_Log::logs().clear();
}

void Resources2::SetConfig(R2_Config c, bool applyAssetUpdater) {
  config = std::move(c);
  hasConfig = true;
  if (applyAssetUpdater) {
    if (!config.urlConfig) config.urlConfig = std::make_shared<R2_URLConfig>();
    R2_AssetUpdater::config() = config.urlConfig;
  }
}

void Resources2::Enqueue(std::shared_ptr<R2_Asset> asset) {
  pending.push_back(asset);
  R2_Group::Add(asset);
  R2_State::Get().workArrived.Raise();
}

// Scheduler ------------------------------------------------------------------

engine::Task Resources2::CheckUpdate() {
  return Schedule(this);
}

engine::Task Resources2::Schedule(Resources2* self) {
  // The task dies with the component, so `self` is valid at every step.
  for (;;) {
    R2_State& s = R2_State::Get();
    s.canDecompress = true;
    self->CheckUpdateList();
    self->CheckLoadingList();
    const int n = self->config.maxLoaders <= 0
                      ? 10
                      : self->config.maxLoaders - int(self->updateList.size()) -
                            int(self->loadingList.size());
    self->CheckStartLoad(n);
    ++s.passCounter;
    const auto copy = s.routines;
    for (const auto& r : copy) {
      if (r->_ended) {
        const bool contains =
            std::find(s.routines.begin(), s.routines.end(), r) != s.routines.end();
        engine::LogWarning(std::to_string(s.passCounter) + " Something wrong ! " + r->ToString() +
                           ": contains=" + (contains ? "True" : "False"));
      } else if (r->_willStart) {
        r->StartRoutine();
      } else {
        r->OnRoutineUpdate();
      }
    }
    const bool idle = self->pending.empty() && self->queue.empty() && self->loadingList.empty() &&
                      self->updateList.empty() && s.routines.empty();
    if (idle)
      co_await s.workArrived.Wait();
    else
      co_await engine::NextFrame();
  }
}

void Resources2::StartUpdater(const std::shared_ptr<R2_Asset>& asset) {
  asset->validated = true;
  loadingList.push_back(std::make_shared<R2_AssetUpdater>(asset));
}

void Resources2::CheckStartLoad(int count) {
  const auto internal = [](const std::shared_ptr<R2_Asset>& a) { return a->_internal; };
  const bool internalWaiting = std::any_of(pending.begin(), pending.end(), internal) ||
                               std::any_of(queue.begin(), queue.end(), internal);
  if (count <= 0 && !internalWaiting) return;
  CheckQueue();
  for (size_t i = queue.size(); i-- > 0 && count > 0;) {
    auto a = queue[i];
    queue.erase(queue.begin() + long(i));
    StartUpdater(a);
    --count;
  }
  // The content-pack routines' own lookups never wait for a slot: the
  // requests holding every slot may be the very ones waiting for them.
  for (size_t i = queue.size(); i-- > 0;) {
    if (!queue[i]->_internal) continue;
    auto a = queue[i];
    queue.erase(queue.begin() + long(i));
    StartUpdater(a);
  }
}

void Resources2::CheckQueue() {
  const double now = R2_Process::Now();
  bool moved = false;
  for (size_t i = pending.size(); i-- > 0;) {
    if (i >= pending.size()) continue;  // a bridge's listeners may have changed the list
    auto a = pending[i];
    if (a->stLoadTime > now) {
      engine::Log("wait! " + std::to_string(a->stLoadTime) + " > " + std::to_string(now));
      continue;
    }
    if (!a->canStart()) continue;
    pending.erase(pending.begin() + long(i));
    moved = true;
    if (a->globalId.empty()) {
      queue.push_back(a);
    } else if (auto it = map.find(a->globalId); it != map.end()) {
      BridgeLoad(*a, *it->second);
    } else if (auto w = loadingGlobalIds.find(a->globalId); w != loadingGlobalIds.end()) {
      w->second.push_back(a);
    } else {
      loadingGlobalIds[a->globalId] = {};
      queue.push_back(a);
    }
  }
  if (moved) {
    // Effective priorities once each (a cache check touches the disk), then
    // an unstable sort: equal priorities start in no defined order.
    std::vector<std::pair<int32_t, std::shared_ptr<R2_Asset>>> keyed;
    keyed.reserve(queue.size());
    for (auto& a : queue) keyed.emplace_back(a->priority(), a);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < keyed.size(); ++i) queue[i] = keyed[i].second;
  }
  std::vector<std::pair<std::shared_ptr<R2_Asset>, std::shared_ptr<R2_Asset>>> served;
  for (size_t i = queue.size(); i-- > 0;) {
    if (ValidateGlobalId(*queue[i]) == R2_GlobalId::Valid) {
      served.emplace_back(queue[i], map[queue[i]->globalId]);
      queue.erase(queue.begin() + long(i));
    }
  }
  for (auto& [copy, source] : served) BridgeLoad(*copy, *source);
}

R2_GlobalId Resources2::ValidateGlobalId(R2_Asset& asset) {
  if (asset.globalId.empty()) return R2_GlobalId::None;
  auto it = map.find(asset.globalId);
  if (it == map.end()) return R2_GlobalId::NotFound;
  const R2_Asset& stored = *it->second;
  if (*stored.typeT == *asset.typeT && stored.assetId == asset.assetId) return R2_GlobalId::Valid;
  engine::LogWarning("Duplicated globalId <" + asset.globalId + "> found with \n" +
                     stored.typeT->name + " url=" + stored.assetId + asset.typeT->name +
                     " url=" + asset.assetId);
  return R2_GlobalId::Invalid;
}

void Resources2::BridgeLoad(R2_Asset& copy, R2_Asset& source) {
  copy.www = source.www;
  copy.error = source.error;
  copy._wSelfLoaded = source._wSelfLoaded;
  copy._wSelfTotal = source._wSelfTotal;
  copy.TriggerOnStart();
  copy.TriggerOnComplete(source.loadedData);
}

void Resources2::CheckLoadingList() {
  for (size_t i = loadingList.size(); i-- > 0;) {
    if (i >= loadingList.size()) continue;
    auto u = loadingList[i];
    R2_Asset& a = *u->asset;
    if (a.isComplete()) {
      if (!a.globalId.empty()) {
        if (auto it = loadingGlobalIds.find(a.globalId); it != loadingGlobalIds.end()) {
          auto waiting = std::move(it->second);
          loadingGlobalIds.erase(it);
          for (auto& w : waiting) {
            if (w.get() == &a) {
              engine::Log("Should not add self to loadingGlobalIds list!");
              continue;
            }
            BridgeLoad(*w, a);
          }
        }
        if (ValidateGlobalId(a) == R2_GlobalId::NotFound) map[a.globalId] = u->asset;
      }
      loadingList.erase(std::find(loadingList.begin(), loadingList.end(), u));
      if (!u->ended) updateList.push_back(u);
    } else if (a.isError()) {
      if (!a.globalId.empty()) {
        if (auto it = loadingGlobalIds.find(a.globalId); it != loadingGlobalIds.end()) {
          // Requests waiting for this load would otherwise never hear back.
          auto waiting = std::move(it->second);
          loadingGlobalIds.erase(it);
          for (auto& w : waiting) {
            if (w.get() == &a) continue;
            w->TriggerOnStart();
            w->TriggerOnError("Loading global id <" + a.globalId + "> failed: " + a.error);
          }
        }
      }
      loadingList.erase(std::find(loadingList.begin(), loadingList.end(), u));
    } else {
      if (u->status == 0) u->StartLoad();
      if (u->loaderChanged && u->loader) {
        u->loaderChanged = false;
        StartTask(u->loader->Load());
      }
    }
  }
}

void Resources2::CheckUpdateList() {
  for (size_t i = updateList.size(); i-- > 0;) {
    if (i >= updateList.size()) continue;
    auto u = updateList[i];
    if (u->ended) {
      updateList.erase(updateList.begin() + long(i));
    } else if (u->loaderChanged && u->loader) {
      u->loaderChanged = false;
      StartTask(u->loader->Load());
    }
  }
}

// Helpers --------------------------------------------------------------------

bool Resources2::IsAbsoluteURL(const std::string& url) {
  for (const char* prefix : {"file://", "http://", "https://", "jar:"})
    if (url.rfind(prefix, 0) == 0) return true;
  return false;
}

void Resources2::Crypt(R2_Bytes& source, const std::string& key) {
  engine::assets::CryptBytes(source.data(), source.size(), key);
}

void Resources2::Crypt(std::string& source, const std::string& key) {
  engine::assets::CryptBytes(source, key);
}

bool Resources2::Compress(const std::string& src, const std::string& output) {
  std::string error;
  if (engine::assets::LzmaCompressFile(src, output, &error)) return true;
  engine::LogWarning("Compress " + src + ": " + error);
  return false;
}

bool Resources2::DeCompress(const std::string& src, const std::string& output) {
  bool& allowed = canDecompress();
  if (!allowed) return false;
  allowed = false;
  R2_State::Get().workArrived.Raise();  // the scheduler's next pass allows the next one
  const auto start = std::chrono::steady_clock::now();
  std::error_code ec;
  fs::remove(output, ec);  // an old file must not pass for this one's output
  std::string error;
  if (!engine::assets::LzmaDecompressFile(
          src, output, &error, engine::Settings::ByteLimit(engine::Settings::kMaxUnpackedBytes)))
    engine::LogWarning("DeCompress " + src + ": " + error);
  if (LOG_ENABLE()) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    engine::Log(std::to_string(ms.count()) + " Decompress : " + src);
  }
  return true;
}

void Resources2::DebugList() {
  Resources2* api = Api();
  if (!api) return;
  engine::Log("Assetbundle:: ==== pending");
  for (auto& a : api->pending) engine::Log(a->url);
  engine::Log("Assetbundle:: ==== queue");
  for (auto& a : api->queue) engine::Log(a->url);
  engine::Log("Assetbundle:: ==== updateList");
  for (auto& u : api->updateList) engine::Log(u->asset->url);
}

std::string Resources2::getDebugListString() {
  Resources2* api = Api();
  if (!api) return "";
  return "pending: " + std::to_string(api->pending.size()) +
         "  queue: " + std::to_string(api->queue.size()) +
         "  updateList: " + std::to_string(api->updateList.size());
}
