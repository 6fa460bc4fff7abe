// Content layer: the loader of local files ("FileIO").
//
// Reads the request's file from the local cache folder ("http://" and
// "https://" in the id become the folders "http/" and "https/"), or the
// file an id beginning with "file://" names, and delivers it by type.
#pragma once

#include "game/content/R2_Loader.h"

class R2_FileIOLoader : public R2_Loader<> {
 public:
  std::string LoaderName() const override { return "FileIO"; }
  engine::Task Load() override;

  // Where the request's file is: the url the loader uses.
  static std::string LocalPath(const std::string& basePath, const std::string& id);

 private:
  static engine::Task Run(std::shared_ptr<R2_FileIOLoader> self);
};
