// The board of one level: its tiles, the free-tile rule, the list of free
// pairs that hints and the automatic shuffle rely on, and dealing (steps by
// simulation, then faces within each step). Plain data with no knowledge of
// the screen; the level play model owns one per level, the level tools
// build their own.
//
// Between refreshes canClick, CardAvailableCount and listCanMatch describe
// the board as it was at the last RefreshSlot; whoever changes isRemoved or
// index calls RefreshSlot before anyone reads them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/board/CardData.h"
#include "game/board/MapPosition.h"
#include "game/board/SlotIndex.h"

class GameBroad {
 public:
  CardList listCard;                    // every tile, removed ones included
  std::vector<int> listCanMatch;        // uniqueIds of free tiles with a free partner, in pairs
  int CardAvailableCount = 0;           // free tiles at the last refresh
  int cacheStepCount = 0;               // step counter of dealing and of the level tools
  std::vector<int> ListAvailableCount;  // per-step counts kept by dealing and the tools

  // Takes listCard as the board's tiles (the list is moved in; its tile
  // objects stay shared with the caller), deals faces on their present
  // steps (RandomViewIndex), then refreshes. listViewPercents is not used.
  GameBroad(const std::vector<int>& listViewPercents, CardList listCard, int viewCount,
            int groupCount);

  // Building tiles
  static CardList Processor(const std::vector<MapPosition>& posistions);  // one tile per slot

  // Free-tile rule
  // True when `data` is blocked within `listCard`: a tile one layer up lies
  // on it, or both long sides are closed. listLimit gets, in scan order, the
  // side neighbours met and, when covered, the covering tile last.
  static bool checkCannotActive(const CardList& listCard, const CardData& data,
                                std::vector<int>& listLimit);
  static bool checkCannotActive(const CardList& listCard, const CardData& data);

  // Refreshing and looking up
  bool RefreshSlot();  // canClick, CardAvailableCount, listCanMatch; true when no free pair
  std::shared_ptr<CardData> GetCardData(int cardId) const;  // first tile with that id, or null

  // Dealing: steps (GameBroadDeal.cpp)
  // The step simulation on `listCard`: returns its tiles reordered (removed,
  // kept, then the pairs in the order taken) with new steps, or nothing at
  // a dead end. Steps below viewRandomIndex are kept. An empty
  // listViewPercents gets 100 appended. viewCount is not used.
  std::optional<CardList> RandomCard(std::vector<int>& listViewPercents, const CardList& listCard,
                                     int viewCount, int viewRandomIndex);
  // Up to 5 simulations; adopts the first result and refreshes. Answers
  // false when all fail; the board then keeps its tiles, order and steps.
  bool RandomMap(std::vector<int>& listViewPercents, int viewCount);

  // Dealing: faces
  void RandomViewIndex(int viewCount, int groupCount);  // fresh faces, paired within steps
  void UpdateViewIndex(std::vector<int> views);         // faces drawn from views, one per pair

  // Level tools
  void InitToolData();                                     // tile counts per step
  std::vector<int> getListStep(const CardList& listCard);  // peel profile

 private:
  template <class DrawFace>
  void DealFaces(DrawFace&& drawFace);
  const SlotIndex& IndexFor(const CardList& list);

  SlotIndex index_;                       // neighbour index of the last list the rule ran on
  std::vector<uint8_t> present_;          // scratch: universe of the rule, by sorted position
  std::vector<int> freeFaces_, freeIds_;  // scratch: the free tiles of a refresh
  std::vector<uint32_t> dealtOrder_;      // list indices in the order RandomCard returned them
};
