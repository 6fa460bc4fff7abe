#include "game/board/MapData.h"

#include "engine/core/Log.h"
#include "engine/serial/Json.h"

std::string MapData::ToJson() const {
  return engine::serial::ToJson(*this);
}

std::shared_ptr<MapData> MapData::FromJson(std::string_view text, std::string* why) {
  auto map = std::make_shared<MapData>();
  std::string error;
  if (!engine::serial::FromJsonInto(text, *map, &error)) {
    engine::LogError("Layout is not valid: " + error);
    if (why) *why = error;
    return nullptr;
  }
  return map;
}
