// The level play model: starting a level, matching, undo, the end, the time
// allowance, and the layouts it reads and saves.
#include "game/board/GameModel.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using board_test::FaceCounts;

std::shared_ptr<MapData> MakeMap(int id, std::vector<MapPosition> slots) {
  auto map = std::make_shared<MapData>();
  map->MapId = id;
  map->Positions = std::move(slots);
  return map;
}

// Seven tiles in a spaced row and one on top of the sixth, faces set by
// hand: 0 and 1 match, 2 and 3, 4 and 6 (6 covers 5), 5 and 7.
struct SmallLevel : ::testing::Test {
  void SetUp() override {
    model.RandomMapData(MakeMap(11, {{0, 0, 0, 0},
                                     {10, 0, 0, 0},
                                     {20, 0, 0, 0},
                                     {30, 0, 0, 0},
                                     {40, 0, 0, 0},
                                     {50, 0, 0, 0},
                                     {50, 0, 1, 0},
                                     {60, 0, 0, 0}}));
    board_test::SetFaces(model.GetAllCard(), {1, 1, 2, 2, 3, 4, 3, 4});
    model.refreshSlot();
  }
  GameModel model;
};

TEST_F(SmallLevel, StartingSetsTheLevelAndTheAllowance) {
  EXPECT_EQ(model.CurrentMapId, 11);
  EXPECT_EQ(model.curMapData->MapId, 11);
  EXPECT_FLOAT_EQ(model.TimeSucjection, 8 * 1.4f);
  EXPECT_EQ(model.CurStar, 3);
  EXPECT_TRUE(model.stackRemoved.empty());
  EXPECT_EQ(board_test::Ids(model.GetAllCard()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SmallLevel, AMatchNeedsTwoDistinctPresentFreeTilesWithOneFace) {
  struct Case {
    const char* story;
    int a, b;
    bool matches;
  };
  const Case cases[] = {
      {"a tile with itself", 0, 0, false},
      {"an id no tile has", 0, 99, false},
      {"different faces", 0, 2, false},
      {"a covered tile", 7, 5, false},
      {"two free tiles with one face", 1, 0, true},
      {"the same pair again, now removed", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    bool shuffle = true;
    EXPECT_EQ(model.CheckAndRemoveMatched(c.a, c.b, shuffle), c.matches);
    EXPECT_FALSE(shuffle);
  }
  ASSERT_EQ(model.stackRemoved.size(), 2u);
  EXPECT_EQ(model.stackRemoved.top(), 0);  // pushed in the order given: 1, then 0
  EXPECT_TRUE(model.getCardData(0)->isRemoved);
  EXPECT_TRUE(model.getCardData(1)->isRemoved);
}

TEST_F(SmallLevel, TheLastPairEndsTheLevelAndLeavesNoPair) {
  bool shuffle = false;
  ASSERT_TRUE(model.CheckAndRemoveMatched(0, 1, shuffle));
  ASSERT_TRUE(model.CheckAndRemoveMatched(2, 3, shuffle));
  ASSERT_TRUE(model.CheckAndRemoveMatched(4, 6, shuffle));
  EXPECT_FALSE(shuffle);  // 5 and 7 are free now and match
  EXPECT_FALSE(model.IsEnd());
  ASSERT_TRUE(model.CheckAndRemoveMatched(5, 7, shuffle));
  EXPECT_TRUE(shuffle);
  EXPECT_TRUE(model.IsEnd());
  // The allowance was fixed at the start and counts removed tiles.
  EXPECT_FLOAT_EQ(model.timeSujection(0), 8 * 1.4f);
}

TEST_F(SmallLevel, AMatchThatLeavesNoFreePairAsksForAShuffle) {
  board_test::SetFaces(model.GetAllCard(), {1, 1, 2, 3, 4, 5, 6, 7});
  model.refreshSlot();
  bool shuffle = false;
  ASSERT_TRUE(model.CheckAndRemoveMatched(0, 1, shuffle));
  EXPECT_TRUE(shuffle);
  EXPECT_FALSE(model.IsEnd());
}

TEST_F(SmallLevel, UndoGoesBackMatchByMatchToTheStart) {
  std::shared_ptr<CardData> first, second;
  EXPECT_FALSE(model.Undo(first, second));
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);

  bool shuffle = false;
  ASSERT_TRUE(model.CheckAndRemoveMatched(4, 6, shuffle));
  ASSERT_TRUE(model.CheckAndRemoveMatched(5, 7, shuffle));
  EXPECT_TRUE(model.getCardData(5)->canClick);

  ASSERT_TRUE(model.Undo(first, second));
  EXPECT_EQ(first->uniqueId, 7);  // the second tile of the last match first
  EXPECT_EQ(second->uniqueId, 5);
  EXPECT_FALSE(model.getCardData(7)->isRemoved);
  EXPECT_FALSE(model.getCardData(5)->isRemoved);

  ASSERT_TRUE(model.Undo(first, second));
  EXPECT_EQ(first->uniqueId, 6);
  EXPECT_EQ(second->uniqueId, 4);
  EXPECT_FALSE(model.getCardData(5)->canClick);  // covered again by 6
  EXPECT_EQ(model.getListCanMatch().size(), 6u);

  EXPECT_FALSE(model.Undo(first, second));
  EXPECT_EQ(first, nullptr);
}

TEST_F(SmallLevel, UndoReachesBackOverAShuffle) {
  bool shuffle = false;
  ASSERT_TRUE(model.CheckAndRemoveMatched(0, 1, shuffle));
  const auto inPlay = FaceCounts(model.GetAllCard());
  model.RandomReadyCard();
  EXPECT_EQ(FaceCounts(model.GetAllCard()), inPlay);
  EXPECT_EQ(model.stackRemoved.size(), 2u);

  std::shared_ptr<CardData> first, second;
  ASSERT_TRUE(model.Undo(first, second));
  EXPECT_EQ(first->uniqueId, 1);
  EXPECT_EQ(second->uniqueId, 0);
  EXPECT_EQ(first->index, 1);  // removed tiles kept their faces through the shuffle
  EXPECT_EQ(second->index, 1);
  EXPECT_FALSE(first->isRemoved);
}

TEST(Shuffle, WithNoDealToBeFoundTheBoardStaysAsItWas) {
  // A tower of six: one free tile with six left is a dead end every time.
  GameModel model;
  model.RandomMapData(MakeMap(
      21, {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 2, 1}, {0, 0, 3, 1}, {0, 0, 4, 2}, {0, 0, 5, 2}}));
  const CardList before = model.GetAllCard();
  std::vector<int> faces;
  for (const auto& c : before) faces.push_back(c->index);
  engine::LogCapture log;
  model.RandomReadyCard();
  EXPECT_EQ(log.Count("listAvailable count == 0  count: 6"), 5);
  EXPECT_EQ(model.GetAllCard(), before);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i]->index, faces[i]);
    EXPECT_EQ(before[i]->viewIndex, int(i / 2));
  }
  EXPECT_TRUE(before[5]->canClick);
}

TEST_F(SmallLevel, CompletingMarksEveryTileRemoved) {
  model.CompleteAllCard();
  EXPECT_TRUE(model.IsEnd());
}

TEST_F(SmallLevel, ABlockedTapListsTheBlockersThenTheTile) {
  std::vector<int> listLimit;
  EXPECT_FALSE(model.isCanClick(5, listLimit));
  EXPECT_EQ(listLimit, (std::vector<int>{6, 5}));
  EXPECT_TRUE(model.isCanClick(6, listLimit));
  EXPECT_TRUE(listLimit.empty());
  EXPECT_FALSE(model.isCanClick(99, listLimit));
  EXPECT_EQ(listLimit, (std::vector<int>{99}));
}

TEST(LevelStart, EveryStartDealsNewFacesOnTheStoredSteps) {
  auto map = board_test::ShippedLayout(5000);
  ASSERT_TRUE(map);
  GameModel model;
  model.CurStar = 1;
  engine::RandomSeed(1);
  CardList a = model.RandomMapData(map);
  EXPECT_EQ(model.CurStar, 3);
  EXPECT_FLOAT_EQ(model.TimeSucjection, 22.4f);  // 16 tiles
  std::vector<int> facesA, facesB;
  for (const auto& c : a) facesA.push_back(c->index);
  CardList b = model.RandomMapData(map);
  for (size_t i = 0; i < b.size(); ++i) {
    facesB.push_back(b[i]->index);
    EXPECT_EQ(b[i]->viewIndex, map->Positions[i].view);
  }
  EXPECT_NE(facesA, facesB);
  EXPECT_EQ(model.GetAllCard(), b);
}

TEST(LevelStart, TheAllowanceIsOnePointFourSecondsATile) {
  auto turtle = board_test::ShippedLayout(5269);
  ASSERT_TRUE(turtle);
  GameModel model;
  model.RandomMapData(turtle);
  EXPECT_FLOAT_EQ(model.TimeSucjection, 201.6f);
}

TEST(LevelStart, TheToolsStartLeavesTheCurrentLevelAndCanRecomputeSteps) {
  GameModel model;
  auto level = MakeMap(3, {{0, 0, 0, 0}, {10, 0, 0, 0}});
  model.RandomMapData(level);
  auto row = MakeMap(4, {{0, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}, {6, 0, 0, 0}});
  row->ViewUnlockPercents = {50};
  CardList tiles = model.RandomMapData(row, true);
  EXPECT_EQ(model.CurrentMapId, 3);
  EXPECT_EQ(model.curMapData, level);
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[0]->viewIndex, 0);  // ends first, middle next
  EXPECT_EQ(tiles[3]->viewIndex, 1);
  EXPECT_EQ(model.GetAllCard(), tiles);
  EXPECT_FLOAT_EQ(model.TimeSucjection, 4 * 1.4f);

  EXPECT_TRUE(model.RandomMapData(nullptr, true).empty());
  EXPECT_TRUE(model.RandomMapData(nullptr).empty());
  EXPECT_EQ(model.CurrentMapId, 3);
}

TEST(LevelStart, BeforeAnyLevelTheReadsAreEmpty) {
  GameModel model;
  EXPECT_TRUE(model.GetAllCard().empty());
  EXPECT_EQ(model.getCardData(0), nullptr);
  EXPECT_TRUE(model.getListCanMatch().empty());
  EXPECT_EQ(model.GetCardAvailableCount(), 0);
  EXPECT_TRUE(model.refreshSlot());
  EXPECT_TRUE(model.IsEnd());
  bool shuffle = true;
  EXPECT_FALSE(model.CheckAndRemoveMatched(0, 1, shuffle));
  model.RandomReadyCard();
}

// Layouts: a fresh layouts folder per test, the built-in resources behind it.
struct Layouts : ::testing::Test {
  void SetUp() override { GameModel::SetLayoutsDir(dir.path()); }
  void TearDown() override { GameModel::SetLayoutsDir({}); }
  testing_support::TempDir dir;
  GameModel model;
};

TEST_F(Layouts, ABuiltInLayoutIsReadOnceAndCached) {
  auto map = model.getMap(5000);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->MapId, 5000);
  EXPECT_EQ(map->Positions.size(), 16u);
  EXPECT_EQ(model.getMap(5000), map);
  EXPECT_EQ(model.Maps.size(), 1u);
}

TEST_F(Layouts, AMissingLayoutIsLoggedAndNull) {
  engine::LogCapture log;
  EXPECT_EQ(model.getMap(424242), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "resource map not found map/map_424242"));
}

TEST_F(Layouts, ASavedLayoutIsWrittenWhereItIsReadAgain) {
  ASSERT_TRUE(model.getMap(5000));
  auto map = MakeMap(777, {{0, 0, 0, 0}, {2, 0, 0, 0}});
  map->WinRate = 61;
  EXPECT_EQ(model.GetMapPath(777), (dir.path() / "map_777.json").string());
  EXPECT_TRUE(model.SaveData(777, map->ToJson()));
  EXPECT_TRUE(model.Maps.empty());
  EXPECT_EQ(testing_support::ReadAll(dir / "map_777.json"), map->ToJson());
  auto back = model.getMap(777);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->WinRate, 61);
}

TEST_F(Layouts, TheLayoutsFolderComesBeforeTheBuiltInResources) {
  auto map = MakeMap(5000, {{0, 0, 0, 0}, {2, 0, 0, 0}});
  testing_support::WriteAll(dir / "map_5000.json", map->ToJson());
  auto read = model.getMap(5000);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Positions.size(), 2u);
}

TEST_F(Layouts, AFileWhoseIdDiffersFromItsNameIsReadEveryTime) {
  testing_support::WriteAll(dir / "map_12.json", MakeMap(13, {})->ToJson());
  auto first = model.getMap(12);
  ASSERT_TRUE(first);
  EXPECT_NE(model.getMap(12), first);
  EXPECT_EQ(model.Maps.size(), 2u);
}

TEST_F(Layouts, ABrokenFileGivesNoLayout) {
  engine::LogCapture log;
  testing_support::WriteAll(dir / "map_14.json", "{\"Positions\":7}");
  EXPECT_EQ(model.getMap(14), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Layout is not valid: "));
  EXPECT_TRUE(model.Maps.empty());
}

TEST_F(Layouts, AnUnwritableFolderFailsTheSaveWithALogLine) {
  testing_support::WriteAll(dir / "file", "x");
  GameModel::SetLayoutsDir(dir / "file");
  engine::LogCapture log;
  EXPECT_FALSE(model.SaveData(15, "{}"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Save map failed "));
}

TEST(LayoutsFolder, TheEnvironmentNamesItUnlessSetInCode) {
  ::setenv("MAHJONG_LAYOUTS_DIR", "/tmp/mahjong-layouts-env", 1);
  EXPECT_EQ(GameModel::LayoutsDir(), std::filesystem::path("/tmp/mahjong-layouts-env"));
  GameModel::SetLayoutsDir("/tmp/other");
  EXPECT_EQ(GameModel::LayoutsDir(), std::filesystem::path("/tmp/other"));
  GameModel::SetLayoutsDir({});
  ::unsetenv("MAHJONG_LAYOUTS_DIR");
  EXPECT_EQ(GameModel::LayoutsDir(),
            std::filesystem::path(MAHJONG_SOURCE_DIR) / "assets" / "layouts");
}

}  // namespace
