// The shipped levels: their shapes, and on many seeds every deal clears step
// by step and every automatic shuffle keeps the faces in play.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/GameModel.h"
#include "tests/game/board/BoardFixtures.h"

namespace {

using board_test::FaceCounts;
using board_test::ShippedLayout;

TEST(ShippedLayouts, HaveTheirTileCounts) {
  const std::pair<int, size_t> expected[] = {{5000, 36}, {5001, 72}, {5002, 144}};
  for (const auto& [id, count] : expected) {
    auto map = ShippedLayout(id);
    ASSERT_TRUE(map) << id;
    EXPECT_EQ(map->Positions.size(), count) << id;
    EXPECT_EQ(map->WinRate, 90);
  }
}

TEST(ShippedLayouts, TheTurtleHasItsClassicShape) {
  auto map = ShippedLayout(5002);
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
  for (int id : {5000, 5001, 5002}) {
    auto map = ShippedLayout(id);
    ASSERT_TRUE(map);
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      engine::RandomSeed(seed);
      engine::LogCapture log;
      GameModel model;
      model.RandomMapData(map);
      EXPECT_TRUE(log.Lines().empty()) << id << " seed " << seed;
      EXPECT_FALSE(model.getListCanMatch().empty());
      if (id == 5002) {
        for (const auto& [face, count] : FaceCounts(model.GetAllCard()))
          ASSERT_TRUE(count == 2 || count == 4)
              << "seed " << seed << ": face " << face << " on " << count;
      }
      ASSERT_EQ(board_test::ClearStepByStep(model.GetAllCard()), "") << id << " seed " << seed;
    }
  }
  engine::SetLogEcho(true);
}

// Plays random free pairs; at a few points shuffles instead. The faces in
// play never change, and a shuffle of more than two tiles leaves a pair.
TEST(ShippedLayouts, ShufflesKeepTheFacesInPlayAndLeaveAPair) {
  engine::SetLogEcho(false);
  for (int id : {5000, 5001, 5002}) {
    auto map = ShippedLayout(id);
    ASSERT_TRUE(map);
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      engine::RandomSeed(seed);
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
          ASSERT_EQ(FaceCounts(model.GetAllCard()), before) << id << " seed " << seed;
          // Removed tiles stay removed, and the new list holds them first.
          for (size_t i = 0; i < removed.size(); ++i) ASSERT_TRUE(model.GetAllCard()[i]->isRemoved);
          const size_t left = model.GetAllCard().size() - removed.size();
          if (left > 2) {
            ASSERT_FALSE(model.getListCanMatch().empty()) << id << " seed " << seed;
          }
          if (model.getListCanMatch().empty()) model.CompleteAllCard();
          continue;
        }
        const size_t e = size_t(engine::RandomRange(0, int(pairs.size()))) & ~size_t(1);
        bool shuffle = false;
        ASSERT_TRUE(model.CheckAndRemoveMatched(pairs[e], pairs[e + 1], shuffle));
      }
    }
  }
  engine::SetLogEcho(true);
}

}  // namespace
