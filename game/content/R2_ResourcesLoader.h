// Content layer: the loader of built-in resources ("Resources").
//
// Loads the resource at the request's path without its extension, as the
// requested type (texts and bytes from a text resource), in one step.
#pragma once

#include "game/content/R2_Loader.h"

class R2_ResourcesLoader : public R2_Loader<> {
 public:
  std::string LoaderName() const override { return "Resources"; }
  engine::Task Load() override;

 private:
  static engine::Task Run(std::shared_ptr<R2_ResourcesLoader> self);
};
