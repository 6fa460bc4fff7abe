#include "game/board/GameBroad.h"

#include <cstdint>

#include "engine/core/SharedArray.h"

GameBroad::GameBroad(const std::vector<int>& /*listViewPercents*/, CardList tiles, int viewCount,
                     int groupCount)
    : listCard(std::move(tiles)) {
  RandomViewIndex(viewCount, groupCount);
  RefreshSlot();
}

// One allocation for the whole board: every tile shares the block's
// lifetime, which is the board's anyway, and a level start (run a thousand
// times by the automatic player) does not pay one allocation per tile.
CardList GameBroad::Processor(const std::vector<MapPosition>& posistions) {
  const size_t n = posistions.size();
  CardList tiles;
  tiles.reserve(n);
  if (n == 0) return tiles;
  std::shared_ptr<CardData[]> block = engine::MakeSharedArray<CardData>(n);
  for (size_t i = 0; i < n; ++i) {
    const MapPosition& p = posistions[i];
    CardData& c = block[i];
    c.uniqueId = int(i);
    c.position = {p.x, p.y};
    c.layer = p.z;
    c.viewIndex = p.view;
    tiles.push_back(std::shared_ptr<CardData>(block, &c));
  }
  return tiles;
}

// The rule as a scan in list order, because listLimit's order is part of
// the answer. Differences are taken in 64 bits so that no slot a file can
// hold overflows.
bool GameBroad::checkCannotActive(const CardList& listCard, const CardData& data,
                                  std::vector<int>& listLimit) {
  listLimit = {};
  bool rightBlocked = false;
  bool leftBlocked = false;
  for (const auto& u : listCard) {
    if (u->isRemoved || u->uniqueId == data.uniqueId) continue;
    const int64_t dx = int64_t(u->position.x) - data.position.x;
    const int64_t dy = int64_t(u->position.y) - data.position.y;
    const int64_t dl = int64_t(u->layer) - data.layer;
    if (dl == 0) {
      if (dy < -1 || dy > 1) continue;
      if (dx == 2) {
        listLimit.push_back(u->uniqueId);
        rightBlocked = true;
      } else if (dx == -2) {
        listLimit.push_back(u->uniqueId);
        leftBlocked = true;
      }
    } else if (dl == 1 && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
      listLimit.push_back(u->uniqueId);
      return true;
    }
  }
  return rightBlocked && leftBlocked;
}

bool GameBroad::checkCannotActive(const CardList& listCard, const CardData& data) {
  std::vector<int> unused;
  return checkCannotActive(listCard, data, unused);
}

const SlotIndex& GameBroad::IndexFor(const CardList& list) {
  if (!index_.Matches(list)) index_.Build(list);
  return index_;
}

bool GameBroad::RefreshSlot() {
  const SlotIndex& index = IndexFor(listCard);
  const size_t n = listCard.size();
  present_.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (!listCard[i]->isRemoved) present_[index.SortedPos(i)] = 1;

  freeFaces_.clear();
  freeIds_.clear();
  for (size_t i = 0; i < n; ++i) {
    CardData& c = *listCard[i];
    if (c.isRemoved) continue;
    c.canClick = !index.Blocked(i, present_.data());
    if (c.canClick) {
      freeFaces_.push_back(c.index);
      freeIds_.push_back(c.uniqueId);
    }
  }
  const size_t freeCount = freeFaces_.size();
  CardAvailableCount = int(freeCount);

  // Pairs (i, j), i < j, in free-list order: the first pair is the hint.
  listCanMatch.clear();
  for (size_t a = 0; a < freeCount; ++a) {
    const int face = freeFaces_[a];
    for (size_t b = a + 1; b < freeCount; ++b) {
      if (freeFaces_[b] == face) {
        listCanMatch.push_back(freeIds_[a]);
        listCanMatch.push_back(freeIds_[b]);
      }
    }
  }
  return listCanMatch.size() < 2;
}

std::shared_ptr<CardData> GameBroad::GetCardData(int cardId) const {
  // Tiles are listed in slot order, so a tile's id is usually its place;
  // the views ask for every tile several times a level start.
  if (cardId >= 0 && size_t(cardId) < listCard.size() &&
      listCard[size_t(cardId)]->uniqueId == cardId)
    return listCard[size_t(cardId)];
  for (const auto& c : listCard)
    if (c->uniqueId == cardId) return c;
  return nullptr;
}
