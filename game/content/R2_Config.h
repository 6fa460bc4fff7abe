// Content layer: base paths and limits.
//
// R2_CustomURL holds base paths per place; used as it is for one request
// (Set_CustomURL). R2_URLConfig is the shared default set, normalised on
// first use (the local cache lives under the persistent data folder).
// R2_Config carries the limits and the default paths of one facade.
// R2_Platform names the platform folder of content packs ("Linux" here).
// The content server's base URL is the setting "contentBaseUrl", never
// compiled in: R2_URLConfig::FromSettings.
#pragma once

#include <memory>
#include <string>

#include "game/content/R2_Types.h"

class R2_CustomURL {
 public:
  virtual ~R2_CustomURL() = default;
  virtual std::string GetBasePath(R2_AssetLocation loc);

  std::string localPath;
  std::string webPath;
  std::string assetBundlePath;
  bool useCacheManifestAssetBundle = false;  // declared, not used
  std::string streamingAssetPath;
};

class R2_URLConfig : public R2_CustomURL {
 public:
  std::string GetBasePath(R2_AssetLocation loc) override;
  // "\" to "/", blanks trimmed, a final "/" added.
  static std::string ValidateURL(const std::string& url);
  // This run's default paths: the content server of the settings as web and
  // content-pack base; with none set, both empty (embedded copies only).
  static std::shared_ptr<R2_URLConfig> FromSettings();

  bool validated = false;
};

struct R2_Config {
  int32_t maxLoaders = 5;  // 0 or less: 10
  int32_t maxRetry = 3;    // declared, not used
  int32_t retryDelay = 1;  // declared, not used
  int32_t timeOut = 30;    // declared, not used
  float manifestTimeOut = 3;
  bool clearEditorCache = false;  // declared, not used
  bool showGUI = false;           // declared, not used
  std::shared_ptr<R2_URLConfig> urlConfig;
};

class R2_Platform {
 public:
  static const std::string& PlatformName();  // computed once per world
  static std::string GetPlatformForAssetBundles(const std::string& platform);
};
