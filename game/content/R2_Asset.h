// Content layer: one request.
//
// Made by Resources2::Load<T>; configured by the setters of R2_AssetT<T>
// until the scheduler takes it (validated), then driven by its updater.
// Effective priority is the caller's plus 1000 when the content pack it
// names is already in the device cache, so cached content goes first.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Hash128.h"
#include "engine/assets/PackObjects.h"
#include "game/content/R2_Config.h"
#include "game/content/R2_Log.h"
#include "game/content/R2_Process.h"

namespace engine::net {
class WebRequest;
}

class R2_Asset : public R2_Process {
 public:
  static int32_t& INSTANCE_COUNT();  // requests ever made in this world

  // Effective priority, gate and cache check
  int32_t priority() const { return _priority + (IsCached() ? 1000 : 0); }
  bool canStart() { return !_validator || _validator(*this); }
  bool IsCached() const;

  bool check_Resources() const { return R2_Has(location, R2_AssetLocation::Resources); }
  bool check_StreamingAssets() const { return R2_Has(location, R2_AssetLocation::StreamingAssets); }
  bool check_Web() const { return R2_Has(location, R2_AssetLocation::Web); }
  bool check_AssetBundle() const { return R2_Has(location, R2_AssetLocation::AssetBundle); }
  bool check_Local() const { return R2_Has(location, R2_AssetLocation::Local); }

  // Target texture of a picture request
  std::shared_ptr<engine::assets::Image> CreateTargetTexture(bool transparent, int w, int h);
  std::shared_ptr<engine::assets::Image> SetTargetTexture(
      std::shared_ptr<engine::assets::Image> tex);

  void TriggerOnStart() override;
  void TriggerOnComplete(std::any loaded) override;
  void TriggerOnError(const std::string& message) override;
  std::string IdLabel() const override { return assetId; }
  std::string TypeLabel() const override { return "R2_Asset"; }

  bool validated = false;
  std::string globalId;
  std::string localId;
  int32_t _priority = 0;
  bool preferLocalContent = true;
  std::function<bool(R2_Asset&)> _validator;
  int32_t retry = 0, maxRetry = 0;  // declared, not used
  float timeOut = 0;                // declared, not used
  double stLoadTime = 0;
  double createTime = 0;
  R2_AssetLocation location = R2_AssetLocation::Unknown;
  const R2_Type* typeT = nullptr;
  std::string assetId;
  std::shared_ptr<R2_CustomURL> customURL;
  std::optional<engine::assets::Hash128> hash128;
  std::shared_ptr<R2_Log> log;
  int32_t instanceIndex = 0;
  std::shared_ptr<engine::net::WebRequest> www;
  std::string basePath;
  std::string url;
  std::filesystem::file_time_type lastModification{};
  std::shared_ptr<engine::assets::Image> tempTex;

  // Made by the content-pack routines for their own lookups: started even
  // when every loader slot is taken, since the requests holding the slots
  // may be the ones waiting for it.
  bool _internal = false;

 protected:
  static constexpr const char* kLocked = "Loader already started, can not change configuration!";
};
