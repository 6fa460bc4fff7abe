#include "game/content/R2_AssetBundleLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/net/WebRequest.h"
#include "game/content/R2_AssetBundleManifest.h"

std::shared_ptr<R2_Loader<>> R2_AssetBundleLoader::Init(std::shared_ptr<R2_Asset> a,
                                                        std::string base) {
  std::string rest = a->assetId;
  if (auto colon = rest.find(':'); colon != std::string::npos) {
    bundleGroup = engine::text::Trim(rest.substr(0, colon));
    rest = rest.substr(colon + 1);
  }
  const auto bar1 = rest.find('|');
  bundleName = rest.substr(0, bar1);
  if (bar1 != std::string::npos) {
    const std::string after = rest.substr(bar1 + 1);
    const auto bar2 = after.find('|');
    assetName = after.substr(0, bar2);
    if (bar2 != std::string::npos) subAssetName = after.substr(bar2 + 1);
  }
  if (bundleName.empty())
    engine::Log("Invalid AssetBundle id, should in format [group:]bundleName[|subAssetName] <" +
                a->assetId + ">");
  return R2_Loader<>::Init(std::move(a), std::move(base));
}

engine::Task R2_AssetBundleLoader::Load() {
  return Run(self<R2_AssetBundleLoader>());
}

void R2_AssetBundleLoader::OnManifestError(const std::string& error) {
  TriggerError(false, "Load Manifest error <" + error + ">\n" +
                          (asset->www ? asset->www->url() : "") + "\n" + asset->ToString());
}

void R2_AssetBundleLoader::OnLoadBundleError(const std::string& error) {
  TriggerError(false, "Load Bundle error <" + error + ">\n" +
                          (asset->www ? asset->www->url() : "") + "\n" + asset->ToString());
}

engine::Task R2_AssetBundleLoader::Run(std::shared_ptr<R2_AssetBundleLoader> self) {
  if (!self->asset) {
    engine::LogWarning(" Asset should not be null!");
    self->TriggerError(false, "Asset should not be null!");
    co_return;
  }
  R2_Asset& a = *self->asset;
  std::weak_ptr<R2_AssetBundleLoader> weak = self;
  auto manifest = R2_AssetBundleManifest::Get(a.basePath, self->bundleGroup, true);
  manifest->SetOnError([weak](const std::string& e) {
    if (auto l = weak.lock()) l->OnManifestError(e);
  });
  while (!manifest->_ended) co_await engine::NextFrame();
  if (self->finished()) co_return;
  if (!manifest->dataT) {
    // Without content the request could never finish: it fails instead.
    const std::string message = "Manifest error ... " + a.basePath + ":" + self->bundleGroup;
    engine::LogWarning(message);
    self->TriggerError(false, message);
    co_return;
  }

  a.stLoadTime = R2_Process::Now();
  auto bundle = manifest->LoadBundle(self->bundleName);
  if (!bundle) {
    engine::LogWarning(a.assetId + " Bundle does not exist!");
    self->TriggerError(false, "Bundle does not exist: " + a.assetId);
    co_return;
  }
  bundle->SetOnError([weak](const std::string& e) {
    if (auto l = weak.lock()) l->OnLoadBundleError(e);
  });
  while (!bundle->_ended) {
    self->TriggerProgress(int32_t(bundle->progress * bundleWeight * assumeSize), assumeSize);
    co_await engine::NextFrame();
  }
  if (self->finished()) co_return;
  if (!bundle->error.empty()) {
    engine::LogWarning(a.assetId + " Bundle Error !");
    self->TriggerError(false, bundle->error);
    co_return;
  }

  a.SetStatus(R2_ProcessStatus::Dependency);
  auto deps = manifest->LoadDependencies(self->bundleName)
                  .value_or(std::vector<std::shared_ptr<R2_AssetBundle>>{});
  const size_t n = deps.size();
  std::string depError;
  while (!deps.empty()) {
    for (size_t i = deps.size(); i-- > 0;) {
      if (!deps[i]->error.empty()) {
        engine::LogWarning(a.assetId + " Bundle Error !");
        depError = deps[i]->error;
        break;
      }
      if (deps[i]->_ended) deps.erase(deps.begin() + long(i));
    }
    if (!depError.empty()) break;
    const float done = float(n - deps.size()) / float(n);
    self->TriggerProgress(int32_t((bundleWeight + (1 - bundleWeight) * done) * assumeSize),
                          assumeSize);
    if (!deps.empty()) co_await engine::NextFrame();
  }
  if (!depError.empty()) {
    self->TriggerError(false, depError);
    co_return;
  }

  if (!bundle->dataT) {
    engine::LogWarning("Loaded AB is null : " + bundle->bundleURL);
    self->TriggerError(
        false, "Loaded AssetBundle is not of type T: " + a.typeT->name + " : assetId=" + a.assetId);
    co_return;
  }
  self->Pick(bundle->dataT, bundle->bundleURL);
}

void R2_AssetBundleLoader::Pick(const std::shared_ptr<engine::assets::ContentPack>& pack,
                                const std::string& packUrl) {
  R2_Asset& a = *asset;
  const R2_Type& type = *a.typeT;
  const R2_Type& each = type.isArray() ? *type.element : type;
  auto convert = [&](const engine::assets::PackObject& o) -> std::any {
    return each.fromObject ? each.fromObject(*pack, o) : std::any{};
  };
  auto wrap = [&](std::any v) -> std::any {
    if (!type.isArray()) return v;
    return std::vector<std::any>{std::move(v)};
  };
  const std::string notFound = "Error loading asset <" + assetName.value_or("") + "> of type <" +
                               type.name + ">\n(although AssetBundle <" + packUrl +
                               "> loaded successfully)";
  if (assetName) {
    if (subAssetName) {
      for (const auto& o : pack->objects()) {
        if (o.name != *subAssetName) continue;
        std::any v = convert(o);
        // Another type is delivered as it is; the request reports the mismatch.
        TriggerComplete(wrap(v.has_value() ? std::move(v) : R2_NaturalObject(*pack, o)));
        return;
      }
      TriggerError(true, notFound);
      return;
    }
    const engine::assets::PackObject* o = pack->Find(*assetName);
    std::any v = o ? convert(*o) : std::any{};
    if (!v.has_value()) {
      TriggerError(true, notFound);
      return;
    }
    TriggerComplete(wrap(std::move(v)));
    return;
  }
  if (type.kind == R2_Kind::Pack) {
    TriggerComplete(pack);
    return;
  }
  std::vector<std::any> found;
  std::vector<std::string> names;
  for (const auto& o : pack->objects()) {
    std::any v = convert(o);
    if (!v.has_value()) continue;
    found.push_back(std::move(v));
    names.push_back(o.name);
  }
  if (type.isArray() && type.kind != R2_Kind::Bytes) {
    TriggerComplete(std::move(found));
    return;
  }
  if (found.size() == 1) {
    TriggerComplete(std::move(found[0]));
    return;
  }
  for (size_t i = 0; i < found.size(); ++i) {
    if (engine::text::ToLower(names[i]).ends_with(bundleName)) {
      TriggerComplete(std::move(found[i]));
      return;
    }
  }
  TriggerError(true, "Error loading assetBundle " + a.assetId +
                         " : .mainAsset is null and there are " + std::to_string(found.size()) +
                         " assets found with type " + type.name +
                         ", not sure which one is the correct one !");
}
