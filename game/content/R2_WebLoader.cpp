#include "game/content/R2_WebLoader.h"

#include <climits>
#include <cmath>
#include <filesystem>

#include "game/content/R2_State.h"

std::shared_ptr<R2_Cache>& R2_WebLoader::loading() {
  return R2_State::Get().webLoading;
}

std::shared_ptr<R2_Loader<>> R2_WebLoader::Init(std::shared_ptr<R2_Asset> a, std::string base) {
  R2_Loader<>::Init(std::move(a), std::move(base));
  auto& cache = loading();
  if (!cache) cache = std::make_shared<R2_Cache>("", 0);
  const std::string key = asset->hash128 ? asset->hash128->ToString() : asset->url;
  www = cache->Get<engine::net::WebRequest>(key);
  if (!www) {
    engine::net::WebRequestOptions options;
    if (asset->hash128) options.cacheVersion = asset->hash128->ToString();
    www = engine::net::WebRequest::Get(asset->url, options);
    cache->Set(key, www);
  }
  asset->www = www;
  return shared_from_this();
}

engine::Task R2_WebLoader::Load() {
  return Run(self<R2_WebLoader>());
}

std::any R2_WebLoader::FromWeb(const R2_Asset& a, const engine::net::WebRequest& w) {
  const std::string name = std::filesystem::path(a.assetId).stem().string();
  switch (a.typeT->kind) {
    case R2_Kind::Text:
    case R2_Kind::Bytes:
    case R2_Kind::Sound:
    case R2_Kind::Pack:
      return a.typeT->fromBytes(name, std::string(w.bytes()));
    case R2_Kind::Texture: {
      auto tex = a.tempTex ? a.tempTex : std::make_shared<engine::assets::Image>();
      if (tex->name.empty()) tex->name = name;
      if (!tex->LoadImage(w.bytes())) return {};
      return tex;
    }
    default:
      return {};
  }
}

engine::Task R2_WebLoader::Run(std::shared_ptr<R2_WebLoader> self) {
  auto www = self->www;
  while (!www->isDone()) {
    const double loaded = double(www->downloadedBytes());
    const double total = loaded / double(www->progress());
    self->TriggerProgress(
        int32_t(std::min<double>(loaded, INT32_MAX)),
        std::isfinite(total) ? int32_t(std::min<double>(total, INT32_MAX)) : INT32_MIN);
    co_await engine::NextFrame();
  }
  R2_Asset& a = *self->asset;
  if (!www->error().empty()) {
    self->TriggerError(false, www->error());
    co_return;
  }
  switch (a.typeT->kind) {
    case R2_Kind::Text:
    case R2_Kind::Bytes:
    case R2_Kind::Sound:
    case R2_Kind::Texture:
    case R2_Kind::Pack:
      self->TriggerComplete(FromWeb(a, *www));
      co_return;
    default:
      self->TriggerError(false, "Unsupported load type <" + a.typeT->name + "> \n" + a.url);
      co_return;
  }
}
