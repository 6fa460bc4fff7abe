#include "game/content/R2_Config.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "game/content/R2_State.h"

namespace {

void UnsupportedLocation(R2_AssetLocation loc) {
  engine::LogWarning(std::string("Getting BasePath at unsupported location : ") +
                     R2_LocationName(loc));
}

}  // namespace

std::string R2_CustomURL::GetBasePath(R2_AssetLocation loc) {
  switch (loc) {
    case R2_AssetLocation::Resources:
      return "";
    case R2_AssetLocation::StreamingAssets:
      return streamingAssetPath;
    case R2_AssetLocation::Web:
      return webPath;
    case R2_AssetLocation::AssetBundle:
      return assetBundlePath;
    case R2_AssetLocation::Local:
      return localPath;
    default:
      UnsupportedLocation(loc);
      return "";
  }
}

std::string R2_URLConfig::ValidateURL(const std::string& url) {
  std::string s = url;
  std::replace(s.begin(), s.end(), '\\', '/');
  const auto first = s.find_first_not_of(" \t\r\n");
  const auto last = s.find_last_not_of(" \t\r\n");
  s = first == std::string::npos ? "" : s.substr(first, last - first + 1);
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::shared_ptr<R2_URLConfig> R2_URLConfig::FromSettings() {
  auto c = std::make_shared<R2_URLConfig>();
  c->assetBundlePath = engine::Settings::Value(engine::Settings::kContentBaseUrl);
  c->webPath = c->assetBundlePath;
  return c;
}

std::string R2_URLConfig::GetBasePath(R2_AssetLocation loc) {
  if (!validated) {
    validated = true;
    localPath = ValidateURL(engine::platform::PersistentDataPath().string() + "/" + localPath);
    if (!assetBundlePath.empty()) assetBundlePath = ValidateURL(assetBundlePath);
    if (!webPath.empty()) webPath = ValidateURL(webPath);
  }
  switch (loc) {
    case R2_AssetLocation::StreamingAssets:
      return engine::platform::StreamingAssetsPath().string() + "/";
    case R2_AssetLocation::Web: {
      bool& logged = R2_State::Get().loggedDefaultWebPath;
      if (webPath.empty() && !logged) {
        engine::LogWarning(
            "Default Web path not configured, you wont' be able to load resources from the web "
            "using relative links");
        logged = true;
        return "";
      }
      logged = true;
      return webPath;
    }
    case R2_AssetLocation::AssetBundle:
      if (assetBundlePath.empty()) {
        engine::LogWarning(
            "Default AssetBundle Path not configured, you wont' be able to load AssetBundle from "
            "the "
            "web");
        return "";
      }
      return assetBundlePath;
    case R2_AssetLocation::Resources:
      return "";
    case R2_AssetLocation::Local:
      return localPath;
    default:
      UnsupportedLocation(loc);
      return "";
  }
}

const std::string& R2_Platform::PlatformName() {
  R2_State& s = R2_State::Get();
  if (!s.platformNameDone) {
    // The desktop build has a folder of its own; without a name no pack URL
    // could be formed.
    s.platformName = GetPlatformForAssetBundles(engine::platform::PlatformName());
    s.platformNameDone = true;
  }
  return s.platformName;
}

std::string R2_Platform::GetPlatformForAssetBundles(const std::string& platform) {
  static const char* kKnown[] = {"OSX", "Windows", "iOS", "Android", "WebGL", "Linux"};
  for (const char* k : kKnown)
    if (platform == k) return k;
  return "";
}
