#include "app/tools/LayoutFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace tools {

std::shared_ptr<MapData> ReadLayoutFile(const std::string& path, std::string& why) {
  std::error_code ec;
  std::string text;
  if (!std::filesystem::is_regular_file(path, ec) || !engine::platform::ReadFile(path, text)) {
    why = "cannot read '" + path + "'";
    return nullptr;
  }
  const bool echo = engine::LogEcho();
  engine::SetLogEcho(false);
  std::string error;
  auto map = MapData::FromJson(text, &error);
  engine::SetLogEcho(echo);
  if (!map) {
    why = "'" + path + "' is not a layout: " + error;
    return nullptr;
  }
  if (map->Positions.empty() || map->Positions.size() % 2 != 0) {
    why = "'" + path + "' has " + std::to_string(map->Positions.size()) +
          " tiles; a level needs an even number, at least 2";
    return nullptr;
  }
  return map;
}

bool IsMapId(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::shared_ptr<MapData> ReadBuiltinLayout(const std::string& mapId, std::string& why) {
  const auto text = engine::resources::LoadText("map/map_" + mapId);
  if (!text) {
    why = "no built-in layout for level " + mapId;
    return nullptr;
  }
  std::string error;
  auto map = MapData::FromJson(*text, &error);
  if (!map) why = "level " + mapId + ": " + error;
  return map;
}

std::vector<int> LayoutIdsIn(const std::string& folder) {
  std::vector<int> ids;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || name.rfind("map_", 0) != 0 || it->path().extension() != ".json")
      continue;
    const std::string id = name.substr(4, name.size() - 4 - 5);
    if (IsMapId(id)) ids.push_back(std::stoi(id));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::shared_ptr<MapData> ReadLayout(const std::string& what, std::string& why) {
  return IsMapId(what) ? ReadBuiltinLayout(what, why) : ReadLayoutFile(what, why);
}

bool ParseFaces(const std::string& text, int faceCount, std::vector<int>& faces, std::string& why) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(start, end - start);
    int face = 0;
    auto r = std::from_chars(piece.data(), piece.data() + piece.size(), face);
    if (piece.empty() || r.ec != std::errc() || r.ptr != piece.data() + piece.size() || face < 0 ||
        face >= faceCount) {
      why = "'" + piece + "' is not a face from 0 to " + std::to_string(faceCount - 1);
      return false;
    }
    faces.push_back(face);
    start = end + 1;
  }
  return true;
}

}  // namespace tools
