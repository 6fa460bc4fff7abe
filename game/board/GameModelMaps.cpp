// Layouts for the level tools: the cache read by getMap and the writable
// layouts folder that SaveData writes to. On a phone the tools never run;
// on the desktop a saved layout must be readable again, so getMap looks in
// the same folder before the built-in resources.
#include <cstdlib>
#include <mutex>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/board/GameModel.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_layoutsMutex;
fs::path g_layoutsDir;

std::string FileName(int id) {
  return "map_" + std::to_string(id) + ".json";
}

}  // namespace

void GameModel::SetLayoutsDir(const fs::path& dir) {
  std::lock_guard lock(g_layoutsMutex);
  g_layoutsDir = dir;
}

fs::path GameModel::LayoutsDir() {
  {
    std::lock_guard lock(g_layoutsMutex);
    if (!g_layoutsDir.empty()) return g_layoutsDir;
  }
  if (const char* env = std::getenv("MAHJONG_LAYOUTS_DIR"); env && *env) return fs::path(env);
#ifdef MAHJONG_SOURCE_LAYOUTS_DIR
  // A build from the source tree edits the layouts that ship.
  std::error_code ec;
  if (fs::is_directory(MAHJONG_SOURCE_LAYOUTS_DIR, ec)) return fs::path(MAHJONG_SOURCE_LAYOUTS_DIR);
#endif
  return engine::platform::PersistentDataPath() / "layouts";
}

std::string GameModel::GetMapPath(int id) const {
  return (LayoutsDir() / FileName(id)).string();
}

bool GameModel::SaveData(int id, const std::string& json) {
  const std::string path = GetMapPath(id);
  const bool ok = engine::platform::WriteFileAtomic(path, json);
  if (!ok) engine::LogError("Save map failed " + path);
  Maps.clear();
  return ok;
}

// The cache is keyed by the MapId inside the text, so a file whose MapId
// differs from its name is read again on every call.
std::shared_ptr<MapData> GameModel::getMap(int id) {
  for (const auto& m : Maps)
    if (m->MapId == id) return m;

  std::string text;
  const fs::path saved = LayoutsDir() / FileName(id);
  std::error_code ec;
  bool found = fs::is_regular_file(saved, ec) && engine::platform::ReadFile(saved, text);
  const std::string resource = "map/map_" + std::to_string(id);
  if (!found) {
    if (auto builtin = engine::resources::LoadText(resource)) {
      text = std::move(*builtin);
      found = true;
    }
  }
  if (!found) {
    engine::LogWarning("resource map not found " + resource);
    return nullptr;
  }
  auto map = MapData::FromJson(text);
  if (!map) return nullptr;
  Maps.push_back(map);
  return map;
}
