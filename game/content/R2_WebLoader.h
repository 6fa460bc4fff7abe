// Content layer: the loader of web content ("Web"), also used for the
// streaming-assets folder.
//
// Requests for one url share one download: running (and still referenced)
// web requests are kept in a weak cache keyed by the url, or by the content
// hash for content packs, which are then answered from the engine's
// versioned download cache when it holds that url with that hash.
#pragma once

#include "engine/net/WebRequest.h"
#include "game/content/R2_Cache.h"
#include "game/content/R2_Loader.h"

class R2_WebLoader : public R2_Loader<> {
 public:
  static std::shared_ptr<R2_Cache>& loading();

  std::string LoaderName() const override { return "Web"; }
  std::shared_ptr<R2_Loader<>> Init(std::shared_ptr<R2_Asset> asset, std::string basePath) override;
  engine::Task Load() override;

  // Content of a finished web request as the requested type (empty any when
  // it is not of that type).
  static std::any FromWeb(const R2_Asset& asset, const engine::net::WebRequest& www);

  std::shared_ptr<engine::net::WebRequest> www;

 private:
  static engine::Task Run(std::shared_ptr<R2_WebLoader> self);
};
