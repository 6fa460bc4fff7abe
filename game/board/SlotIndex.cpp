#include "game/board/SlotIndex.h"

#include <algorithm>

void SlotIndex::Build(const CardList& list) {
  const size_t n = list.size();
  tiles_.resize(n);
  snapshot_.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    const CardData& c = *list[i];
    tiles_[i] = &c;
    snapshot_[i * 4 + 0] = c.position.x;
    snapshot_[i * 4 + 1] = c.position.y;
    snapshot_[i * 4 + 2] = c.layer;
    snapshot_[i * 4 + 3] = c.uniqueId;
  }

  struct Key {
    int32_t layer, x, y;
    uint32_t index;
  };
  std::vector<Key> keys(n);
  for (uint32_t i = 0; i < n; ++i)
    keys[i] = {snapshot_[i * 4 + 2], snapshot_[i * 4], snapshot_[i * 4 + 1], i};
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.index < b.index;
  });
  sorted_.resize(n);
  sortedIds_.resize(n);
  pos_.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    sorted_[k] = {keys[k].layer, keys[k].x, keys[k].y};
    sortedIds_[k] = snapshot_[keys[k].index * 4 + 3];
    pos_[keys[k].index] = k;
  }

  // Columns are runs of one (layer, x) in sorted order. Walking the tiles in
  // sorted order, the five columns a tile asks about, (layer+1, x-1..x+1),
  // (layer, x-2) and (layer, x+2), only move forward, and so does the y
  // window [y-1, y+1] inside each while the tile's own column lasts: a few
  // pointers find every range. 64-bit keys, so x + 2 cannot overflow for any
  // slot a file can hold.
  struct Column {
    int64_t layer, x;
    uint32_t begin, end;
  };
  std::vector<Column> columns;
  for (uint32_t k = 0; k < n; ++k) {
    if (columns.empty() || columns.back().layer != sorted_[k].layer ||
        columns.back().x != sorted_[k].x)
      columns.push_back({sorted_[k].layer, sorted_[k].x, k, k});
    columns.back().end = k + 1;
  }
  static constexpr int64_t kLayer[5] = {1, 1, 1, 0, 0};
  static constexpr int64_t kX[5] = {-1, 0, 1, -2, 2};
  size_t at[5] = {0, 0, 0, 0, 0};
  ranges_.assign(n * 10, 0);
  for (const Column& own : columns) {
    for (int q = 0; q < 5; ++q) {
      const int64_t layer = own.layer + kLayer[q], x = own.x + kX[q];
      size_t& c = at[q];
      while (c < columns.size() &&
             (columns[c].layer < layer || (columns[c].layer == layer && columns[c].x < x)))
        ++c;
      if (c == columns.size() || columns[c].layer != layer || columns[c].x != x) continue;
      uint32_t lo = columns[c].begin, hi = lo;
      const uint32_t end = columns[c].end;
      for (uint32_t k = own.begin; k < own.end; ++k) {
        const int64_t y = sorted_[k].y;
        while (lo < end && sorted_[lo].y < y - 1) ++lo;
        hi = std::max(hi, lo);
        while (hi < end && sorted_[hi].y <= y + 1) ++hi;
        uint32_t* r = &ranges_[size_t(keys[k].index) * 10 + size_t(q) * 2];
        r[0] = lo;
        r[1] = hi;
      }
    }
  }
}

void SlotIndex::Reorder(const std::vector<uint32_t>& oldIndexOf) {
  const size_t n = oldIndexOf.size();
  std::vector<const CardData*> tiles(n);
  std::vector<int32_t> snapshot(n * 4);
  std::vector<uint32_t> pos(n), ranges(n * 10);
  for (size_t j = 0; j < n; ++j) {
    const size_t i = oldIndexOf[j];
    tiles[j] = tiles_[i];
    std::copy_n(&snapshot_[i * 4], 4, &snapshot[j * 4]);
    pos[j] = pos_[i];
    std::copy_n(&ranges_[i * 10], 10, &ranges[j * 10]);
  }
  tiles_ = std::move(tiles);
  snapshot_ = std::move(snapshot);
  pos_ = std::move(pos);
  ranges_ = std::move(ranges);
}

bool SlotIndex::Matches(const CardList& list) const {
  if (list.size() != tiles_.size()) return false;
  for (size_t i = 0; i < list.size(); ++i) {
    const CardData* c = list[i].get();
    const int32_t* s = &snapshot_[i * 4];
    if (c != tiles_[i] || c->position.x != s[0] || c->position.y != s[1] || c->layer != s[2] ||
        c->uniqueId != s[3])
      return false;
  }
  return true;
}

bool SlotIndex::Blocked(size_t listIndex, const uint8_t* present) const {
  const uint32_t* r = &ranges_[listIndex * 10];
  const int32_t self = snapshot_[listIndex * 4 + 3];
  // The rule skips every tile that shares the tested tile's uniqueId.
  auto any = [&](uint32_t begin, uint32_t end) {
    for (uint32_t k = begin; k < end; ++k)
      if (present[k] && sortedIds_[k] != self) return true;
    return false;
  };
  if (any(r[0], r[1]) || any(r[2], r[3]) || any(r[4], r[5])) return true;
  return any(r[6], r[7]) && any(r[8], r[9]);
}
