// The level kept across a kill: any bytes either give a kept level or are
// refused; a kept level written back reads again to the same text, and its
// board either fits a layout made of its own slots, restoring to exactly
// that board, or is refused.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/serial/Json.h"
#include "game/play/LevelSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SetLogEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto level = LevelSave::Parse(text, why);
  if (!level) return 0;
  const std::string written = engine::serial::ToJson(*level);
  auto again = LevelSave::Parse(written, why);
  if (!again || engine::serial::ToJson(*again) != written) std::abort();

  const auto& tiles = level->board.tiles;
  if (tiles.size() > 512) return 0;
  auto map = std::make_shared<MapData>();
  map->MapId = level->MapId;
  map->Positions.resize(tiles.size());
  for (const TileState& t : tiles)
    if (t.id >= 0 && size_t(t.id) < tiles.size()) map->Positions[size_t(t.id)] = {t.x, t.y, t.z, 0};
  GameModel model;
  if (!level->board.RestoreInto(model, map, why)) return 0;
  if (!(BoardState::Capture(model) == level->board)) std::abort();
  return 0;
}
