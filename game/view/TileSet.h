// A tile set: the blank tile body drawn under every face and one picture per
// face index. Delivered by TileSetLoader (built-in copies now, content packs
// later) and shared by every tile view of the board.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

struct TileSet {
  static constexpr int kFaceCount = 42;  // faces a set must hold at least

  int Id = 0;
  std::shared_ptr<engine::Sprite> Base;                // the blank body
  std::vector<std::shared_ptr<engine::Sprite>> cards;  // face pictures by face index

  // The face picture of `index`, or null when the set has none for it.
  std::shared_ptr<engine::Sprite> Face(int index) const {
    return index >= 0 && size_t(index) < cards.size() ? cards[size_t(index)] : nullptr;
  }
};
