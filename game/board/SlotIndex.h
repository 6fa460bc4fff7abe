// Where each tile's possible blockers lie, so the free-tile rule's yes/no
// costs a few lookups instead of a scan of the whole list. The rule's answer
// does not depend on the scan order (only its list of blockers does, and
// that list is never built here), so this answers exactly what the scan
// answers. The board keeps one and rebuilds it whenever its tile list, or a
// tile's slot, is not what the index was built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/board/CardData.h"

class SlotIndex {
 public:
  void Build(const CardList& list);
  // Built from exactly these tiles, in this order, with these slots and ids.
  bool Matches(const CardList& list) const;
  size_t size() const { return pos_.size(); }
  // The same tiles in a new order: new list index j was oldIndexOf[j].
  void Reorder(const std::vector<uint32_t>& oldIndexOf);

  // Tiles are kept sorted by (layer, x, y); a universe of tiles is one byte
  // per sorted position, 1 while that tile takes part.
  size_t SortedPos(size_t listIndex) const { return pos_[listIndex]; }
  // Blocked by the other tiles of the universe: covered from the layer just
  // above, or closed on both long sides.
  bool Blocked(size_t listIndex, const uint8_t* present) const;

 private:
  struct Slot {
    int64_t layer, x, y;
  };
  std::vector<const CardData*> tiles_;  // identity check
  std::vector<int32_t> snapshot_;       // x, y, layer, uniqueId per tile
  std::vector<Slot> sorted_;            // slots in sorted order
  std::vector<int32_t> sortedIds_;      // uniqueIds in sorted order
  std::vector<uint32_t> pos_;           // list index -> sorted position
  // Per list index, five [begin, end) ranges of sorted positions: the three
  // columns x-1, x, x+1 of the layer above, then the left and right side.
  std::vector<uint32_t> ranges_;
};
