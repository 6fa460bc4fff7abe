// One tile on the board. The board, the level play model and the views share
// the same objects, so a tile is always held by std::shared_ptr.
#pragma once

#include <memory>
#include <vector>

#include "game/board/IntPoint.h"

struct CardData {
  int uniqueId = 0;       // slot index in the layout; the tile's identity everywhere
  int index = 0;          // face; two tiles match when their faces are equal
  Vector2Int position;    // (x, y) of the slot
  int layer = 0;          // z of the slot
  int viewIndex = 0;      // step (dealing group), from the slot's view, rewritten by dealing
  bool canClick = false;  // free at the last refresh; not updated for removed tiles
  bool isRemoved = false;
};

using CardList = std::vector<std::shared_ptr<CardData>>;
