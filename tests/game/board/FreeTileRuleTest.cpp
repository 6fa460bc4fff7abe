// The free-tile rule, the refresh and the list of free pairs.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/game/board/BoardFixtures.h"

namespace {

using board_test::BoardWithFaces;
using board_test::Tiles;

struct RuleCase {
  const char* story;
  std::vector<MapPosition> slots;  // slot 0 is the tile under test
  std::vector<int> removed;        // slots marked removed
  bool blocked;
  std::vector<int> listLimit;
};

const RuleCase kRuleCases[] = {
    {"neighbours at x+2,y+1 and x-2,y-1 close both sides",
     {{10, 10, 0, 0}, {12, 11, 0, 0}, {8, 9, 0, 0}},
     {},
     true,
     {1, 2}},
    {"only a right neighbour leaves the left side open",
     {{10, 10, 0, 0}, {12, 10, 0, 0}},
     {},
     false,
     {1}},
    {"a tile at x+1 is no side neighbour",
     {{10, 10, 0, 0}, {11, 10, 0, 0}, {8, 10, 0, 0}},
     {},
     false,
     {2}},
    {"a tile at x+1 does not open a closed tile",
     {{10, 10, 0, 0}, {11, 10, 0, 0}, {8, 10, 0, 0}, {12, 10, 0, 0}},
     {},
     true,
     {2, 3}},
    {"a vertical offset of 2 is no side neighbour",
     {{10, 10, 0, 0}, {12, 12, 0, 0}, {8, 8, 0, 0}},
     {},
     false,
     {}},
    {"a tile two layers up does not cover", {{10, 10, 0, 0}, {10, 10, 2, 0}}, {}, false, {}},
    {"a tile one layer up at offset (1, 1) covers",
     {{10, 10, 0, 0}, {11, 11, 1, 0}},
     {},
     true,
     {1}},
    {"a tile one layer up at offset (-1, -1) covers",
     {{10, 10, 0, 0}, {9, 9, 1, 0}},
     {},
     true,
     {1}},
    {"a tile one layer up at offset (2, 0) does not cover",
     {{10, 10, 0, 0}, {12, 10, 1, 0}},
     {},
     false,
     {}},
    {"a tile on a lower layer is ignored", {{10, 10, 1, 0}, {10, 10, 0, 0}}, {}, false, {}},
    {"a removed cover never blocks", {{10, 10, 0, 0}, {10, 10, 1, 0}}, {1}, false, {}},
    {"a removed side neighbour never blocks",
     {{10, 10, 0, 0}, {12, 10, 0, 0}, {8, 10, 0, 0}},
     {2},
     false,
     {1}},
    {"a cover ends the scan: neighbours met before it, then the cover",
     {{10, 10, 0, 0}, {12, 10, 0, 0}, {10, 10, 1, 0}, {8, 10, 0, 0}},
     {},
     true,
     {1, 2}},
    {"huge coordinates neither overflow nor match",
     {{2147483647, 0, 0, 0}, {-2147483647, 0, 0, 0}, {2147483645, 0, 0, 0}},
     {},
     false,
     {2}},
};

TEST(FreeTileRule, DecidesEachCaseAndListsTheBlockersInScanOrder) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(c.story);
    CardList tiles = GameBroad::Processor(c.slots);
    for (int r : c.removed) tiles[size_t(r)]->isRemoved = true;
    std::vector<int> listLimit{99};
    EXPECT_EQ(GameBroad::checkCannotActive(tiles, *tiles[0], listLimit), c.blocked);
    EXPECT_EQ(listLimit, c.listLimit);

    // The refresh comes to the same answer.
    GameBroad board({}, tiles, 42, 2);
    EXPECT_EQ(tiles[0]->canClick, !c.blocked);
  }
}

TEST(FreeTileRule, TilesSharingTheTestedTilesIdAreSkipped) {
  CardList tiles = Tiles({{10, 10, 0, 0}, {10, 10, 1, 0}});
  tiles[1]->uniqueId = 0;
  EXPECT_FALSE(GameBroad::checkCannotActive(tiles, *tiles[0]));
  GameBroad board({}, tiles, 42, 2);
  EXPECT_TRUE(tiles[0]->canClick);
}

TEST(Refresh, ThreeFreeTilesOfOneFaceGiveThreePairsInListOrder) {
  // Slots 0, 2, 4 show face 5; slot 5 has face 5 too but is covered.
  CardList tiles = Tiles({{0, 0, 0, 0},
                          {10, 0, 0, 0},
                          {20, 0, 0, 0},
                          {30, 0, 0, 0},
                          {40, 0, 0, 0},
                          {50, 0, 0, 0},
                          {50, 0, 1, 0}});
  GameBroad board = BoardWithFaces(tiles, {5, 1, 5, 2, 5, 5, 3});
  EXPECT_EQ(board.listCanMatch, (std::vector<int>{0, 2, 0, 4, 2, 4}));
  EXPECT_EQ(board.CardAvailableCount, 6);
  EXPECT_FALSE(board.RefreshSlot());
  EXPECT_FALSE(tiles[5]->canClick);
}

TEST(Refresh, OneFreeTileOfEachFaceLeavesNoPair) {
  CardList tiles = Tiles({{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}, {20, 0, 1, 0}});
  GameBroad board = BoardWithFaces(tiles, {1, 2, 3, 3});
  EXPECT_TRUE(board.RefreshSlot());
  EXPECT_TRUE(board.listCanMatch.empty());
  EXPECT_EQ(board.CardAvailableCount, 3);
}

TEST(Refresh, AnEmptyLayoutGivesAnEmptyBoardWithNoPair) {
  GameBroad board({}, GameBroad::Processor({}), 42, 2);
  EXPECT_TRUE(board.RefreshSlot());
  EXPECT_EQ(board.CardAvailableCount, 0);
  EXPECT_TRUE(board.listCanMatch.empty());
}

TEST(Refresh, RemovedTilesKeepTheirLastFreeFlagAndLeaveThePairs) {
  CardList tiles = Tiles({{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}, {30, 0, 0, 0}});
  GameBroad board = BoardWithFaces(tiles, {1, 1, 2, 2});
  tiles[0]->isRemoved = tiles[1]->isRemoved = true;
  board.RefreshSlot();
  EXPECT_EQ(board.listCanMatch, (std::vector<int>{2, 3}));
  EXPECT_EQ(board.CardAvailableCount, 2);
  EXPECT_TRUE(tiles[0]->canClick);
}

TEST(Refresh, SeesATileMovedSinceTheLastRefresh) {
  CardList tiles = Tiles({{0, 0, 0, 0}, {0, 0, 1, 0}});
  GameBroad board({}, tiles, 42, 2);
  EXPECT_FALSE(tiles[0]->canClick);
  tiles[1]->position = {5, 0};
  board.RefreshSlot();
  EXPECT_TRUE(tiles[0]->canClick);
}

TEST(Refresh, LooksUpTheFirstTileWithAnId) {
  CardList tiles = Tiles({{0, 0, 0, 0}, {10, 0, 0, 0}});
  GameBroad board({}, tiles, 42, 2);
  EXPECT_EQ(board.GetCardData(1), tiles[1]);
  EXPECT_EQ(board.GetCardData(7), nullptr);
}

// Crowded random boards (overlaps, shared ids, removed tiles): the refresh
// and the peel profile agree with the rule checked tile by tile.
TEST(Refresh, AgreesWithTheRuleOnCrowdedRandomBoards) {
  engine::Random rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<MapPosition> slots;
    const int n = rng.Range(1, 40);
    for (int i = 0; i < n; ++i)
      slots.push_back({rng.Range(0, 9), rng.Range(0, 7), rng.Range(0, 4), 0});
    CardList tiles = GameBroad::Processor(slots);
    if (round % 5 == 0) tiles[size_t(rng.Range(0, n))]->uniqueId = tiles[0]->uniqueId;
    GameBroad board({}, tiles, 42, 2);
    for (int pass = 0; pass < 3; ++pass) {
      for (const auto& c : tiles)
        if (rng.Range(0, 4) == 0) c->isRemoved = true;
      if (pass == 2) tiles[0]->position.x += 1;
      board.RefreshSlot();
      for (const auto& c : tiles) {
        if (!c->isRemoved) {
          ASSERT_EQ(c->canClick, !GameBroad::checkCannotActive(tiles, *c)) << "round " << round;
        }
      }
    }

    std::vector<int> expected;
    CardList copy = tiles;
    for (const auto& c : copy) c->isRemoved = false;
    while (!copy.empty()) {
      CardList rest, taken;
      for (const auto& c : copy)
        (GameBroad::checkCannotActive(copy, *c) ? rest : taken).push_back(c);
      expected.push_back(int(taken.size()));
      copy = rest;
    }
    for (const auto& c : tiles) c->isRemoved = true;
    ASSERT_EQ(board.getListStep(tiles), expected) << "round " << round;
    for (const auto& c : tiles) EXPECT_FALSE(c->isRemoved);
  }
}

}  // namespace
