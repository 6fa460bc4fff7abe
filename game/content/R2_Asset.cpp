#include "game/content/R2_Asset.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "game/content/R2_AssetBundle.h"
#include "game/content/R2_AssetBundleManifest.h"
#include "game/content/R2_State.h"

int32_t& R2_Asset::INSTANCE_COUNT() {
  return R2_State::Get().instanceCount;
}

bool R2_Asset::IsCached() const {
  if (!check_AssetBundle()) return false;
  std::string group, rest = assetId;
  if (auto colon = assetId.find(':'); colon != std::string::npos) {
    group = engine::text::Trim(assetId.substr(0, colon));
    rest = assetId.substr(colon + 1);
  }
  auto manifest = R2_AssetBundleManifest::Get("", group, false);
  if (!manifest) return false;
  if (auto bar = rest.find('|'); bar != std::string::npos) rest = rest.substr(0, bar);
  auto hash = manifest->GetHash128(engine::text::ToLower(rest));
  if (!hash) return false;
  return R2_AssetBundle::HasCache(*hash);
}

std::shared_ptr<engine::assets::Image> R2_Asset::CreateTargetTexture(bool transparent, int w,
                                                                     int h) {
  if (validated) {
    engine::LogWarning(kLocked);
    return tempTex;
  }
  if (!tempTex) {
    tempTex = std::make_shared<engine::assets::Image>();
    tempTex->width = w;
    tempTex->height = h;
    tempTex->alpha = transparent;
  }
  return tempTex;
}

std::shared_ptr<engine::assets::Image> R2_Asset::SetTargetTexture(
    std::shared_ptr<engine::assets::Image> tex) {
  if (validated) {
    engine::LogWarning(kLocked);
    return nullptr;
  }
  if (tempTex) {
    engine::LogWarning("Target Texture already created !");
    return tempTex;
  }
  tempTex = std::move(tex);
  return tempTex;
}

void R2_Asset::TriggerOnStart() {
  if (int32_t(_status) > int32_t(R2_ProcessStatus::Validate)) {
    R2_Process::TriggerOnStart();  // logs the invalid move
    return;
  }
  R2_Process::TriggerOnStart();
  if (_wSelfTotal == 0) _wSelfTotal = 10240;
  _wLoaded = 0;
  _wTotal = _wSelfTotal;
  SetStatus(R2_ProcessStatus::Download);
  _onProgress.Raise(0.0f);
}

void R2_Asset::TriggerOnComplete(std::any loaded) {
  _wLoaded = _wTotal = _wSelfTotal;
  _onProgress.Raise(1.0f);
  R2_Process::TriggerOnComplete(std::move(loaded));
}

void R2_Asset::TriggerOnError(const std::string& message) {
  if (location != R2_AssetLocation::Resources)
    engine::LogWarning("Error loading " + url + "\n" + message);
  R2_Process::TriggerOnError(message);
}
