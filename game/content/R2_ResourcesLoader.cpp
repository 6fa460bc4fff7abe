#include "game/content/R2_ResourcesLoader.h"

#include <filesystem>

#include "engine/assets/BuiltinResources.h"

engine::Task R2_ResourcesLoader::Load() {
  return Run(self<R2_ResourcesLoader>());
}

engine::Task R2_ResourcesLoader::Run(std::shared_ptr<R2_ResourcesLoader> self) {
  R2_Asset& a = *self->asset;
  std::string path = a.url;
  if (auto dot = path.rfind('.'); dot != std::string::npos) path = path.substr(0, dot);
  std::any found;
  // Texts and bytes come from a text resource; the rest must decode as the
  // requested type, or counts as not found.
  if (a.typeT->fromBytes) {
    if (auto bytes = engine::resources::LoadBytes(path)) {
      const std::string name = std::filesystem::path(path).filename().string();
      found = a.typeT->fromBytes(name, std::move(*bytes));
    }
  }
  self->TriggerProgress(10240, 10240);
  if (!found.has_value()) {
    self->TriggerError(true, "Resource <" + path + "> does not exist or not of requested type <" +
                                 a.typeT->name + ">");
    co_return;
  }
  self->TriggerComplete(std::move(found));
  co_return;
}
