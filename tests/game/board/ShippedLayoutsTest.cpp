// The shipped levels: every layout is a level the game can play, the
// turtle keeps its classic shape, and on sampled seeds every deal of every
// layout clears step by step and every automatic shuffle keeps the faces in
// play. Seeds are sampled (two per layout, different for each) so the
// 270 layouts cost about as much as three layouts on many seeds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/GameModel.h"
#include "tests/game/board/BoardFixtures.h"

namespace {

using board_test::FaceCounts;
using board_test::ShippedIds;
using board_test::ShippedLayout;

constexpr int kTurtle = 5269;  // the last level of the last chapter

TEST(ShippedLayouts, AreLevelsTheGameCanPlay) {
  const std::vector<int> ids = ShippedIds();
  EXPECT_EQ(ids.size(), 270u);
  for (int id : ids) {
    auto map = ShippedLayout(id);
    ASSERT_TRUE(map) << id;
    EXPECT_EQ(map->MapId, id);
    const size_t n = map->Positions.size();
    EXPECT_TRUE(n >= 16 && n <= 144 && n % 2 == 0) << id << ": " << n << " tiles";
    // A measured win rate, not the new record's 90 left standing.
    EXPECT_TRUE(map->WinRate >= 0 && map->WinRate < 100) << id;
  }
}

TEST(ShippedLayouts, TheTurtleHasItsClassicShape) {
  auto map = ShippedLayout(kTurtle);
  ASSERT_TRUE(map);
  std::map<int, int> perLayer;
  std::map<int, int> rowLengths;  // layer 0, by y
  for (const MapPosition& p : map->Positions) {
    ++perLayer[p.z];
    if (p.z == 0) ++rowLengths[p.y];
  }
  EXPECT_EQ(perLayer, (std::map<int, int>{{0, 87}, {1, 36}, {2, 16}, {3, 4}, {4, 1}}));
  // Eight rows, and the three end tiles half-way between the middle rows.
  EXPECT_EQ(rowLengths,
            (std::map<int, int>{
                {0, 12}, {2, 8}, {4, 10}, {6, 12}, {7, 3}, {8, 12}, {10, 10}, {12, 8}, {14, 12}}));
  // The top tile lies on all four tiles of the layer below.
  CardList tiles = GameBroad::Processor(map->Positions);
  for (const auto& c : tiles) {
    if (c->layer != 3) continue;
    std::vector<int> blockers;
    EXPECT_TRUE(GameBroad::checkCannotActive(tiles, *c, blockers));
    EXPECT_EQ(tiles[size_t(blockers.back())]->layer, 4);
  }
}

TEST(ShippedLayouts, EveryDealClearsStepByStep) {
  engine::SetLogEcho(false);
  for (int id : ShippedIds()) {
    auto map = ShippedLayout(id);
    ASSERT_TRUE(map);
    for (uint64_t s = 0; s < 2; ++s) {
      const uint64_t seed = uint64_t(id) * 2 + s;
      engine::RandomSeed(seed);
      engine::LogCapture log;
      GameModel model;
      model.RandomMapData(map);
      EXPECT_TRUE(log.Lines().empty()) << id << " seed " << seed;
      EXPECT_FALSE(model.getListCanMatch().empty());
      // At most 168 tiles: a face goes to at most two pairs.
      for (const auto& [face, count] : FaceCounts(model.GetAllCard()))
        ASSERT_TRUE(count == 2 || count == 4)
            << id << " seed " << seed << ": face " << face << " on " << count;
      ASSERT_EQ(board_test::ClearStepByStep(model.GetAllCard()), "") << id << " seed " << seed;
    }
  }
  engine::SetLogEcho(true);
}

// Plays random free pairs; at a few points shuffles instead. The faces in
// play never change, and a shuffle of more than two tiles leaves a pair.
TEST(ShippedLayouts, ShufflesKeepTheFacesInPlayAndLeaveAPair) {
  engine::SetLogEcho(false);
  for (int id : ShippedIds()) {
    auto map = ShippedLayout(id);
    ASSERT_TRUE(map);
    engine::RandomSeed(uint64_t(id));
    GameModel model;
    model.RandomMapData(map);
    int moves = 0;
    while (!model.IsEnd()) {
      const auto& pairs = model.getListCanMatch();
      if (pairs.empty() || ++moves % 9 == 0) {
        const auto before = FaceCounts(model.GetAllCard());
        std::vector<int> removed;
        for (const auto& c : model.GetAllCard())
          if (c->isRemoved) removed.push_back(c->uniqueId);
        model.RandomReadyCard();
        ASSERT_EQ(FaceCounts(model.GetAllCard()), before) << id;
        // Removed tiles stay removed, and the new list holds them first.
        for (size_t i = 0; i < removed.size(); ++i) ASSERT_TRUE(model.GetAllCard()[i]->isRemoved);
        const size_t left = model.GetAllCard().size() - removed.size();
        if (left > 2) {
          ASSERT_FALSE(model.getListCanMatch().empty()) << id;
        }
        if (model.getListCanMatch().empty()) model.CompleteAllCard();
        continue;
      }
      const size_t e = size_t(engine::RandomRange(0, int(pairs.size()))) & ~size_t(1);
      bool shuffle = false;
      ASSERT_TRUE(model.CheckAndRemoveMatched(pairs[e], pairs[e + 1], shuffle));
    }
  }
  engine::SetLogEcho(true);
}

}  // namespace
