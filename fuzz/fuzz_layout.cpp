// The layout reader: any bytes either give a layout or are refused; a layout
// written back reads again to the same text; and a board built from a small
// layout survives a level start, the tools' start, a shuffle and the peel.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/GameModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SetLogEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto map = MapData::FromJson(text);
  if (!map) return 0;
  const std::string written = map->ToJson();
  auto again = MapData::FromJson(written);
  if (!again || again->ToJson() != written) std::abort();

  if (map->Positions.size() > 256) return 0;  // boards beyond any level only cost time
  engine::RandomSeed(size);
  GameModel model;
  const CardList tiles = model.RandomMapData(map);
  if (tiles.size() != map->Positions.size()) std::abort();
  for (const auto& c : tiles)
    if (!c->isRemoved && c->canClick == GameBroad::checkCannotActive(tiles, *c)) std::abort();
  bool shuffle = false;
  const auto& pairs = model.getListCanMatch();
  if (pairs.size() >= 2 && !model.CheckAndRemoveMatched(pairs[0], pairs[1], shuffle)) std::abort();
  model.RandomReadyCard();
  model.RandomMapData(map, true);
  model.gameBroad->InitToolData();
  model.gameBroad->getListStep(model.GetAllCard());
  return 0;
}
