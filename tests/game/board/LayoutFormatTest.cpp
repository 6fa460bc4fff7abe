// The layout JSON: read by member name, written compact in member order,
// and bad texts refused with a reason.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/support/TempDir.h"

namespace {

std::string Data(const std::string& name) {
  return testing_support::ReadAll(std::string(MAHJONG_TEST_DATA_DIR) + "/board/" + name);
}

TEST(LayoutFormat, ReadsEveryMemberAndWritesTheSameBytesBack) {
  const std::string text = Data("layout_small.json");
  auto map = MapData::FromJson(text);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->WinRate, 75);
  EXPECT_EQ(map->MapId, 9001);
  EXPECT_EQ(map->ViewUnlockPercents, (std::vector<int>{50, 100}));
  ASSERT_EQ(map->Positions.size(), 4u);
  EXPECT_EQ(map->Positions[2], MapPosition(-4, 6, 0, 0));
  EXPECT_EQ(map->ToJson(), text);
}

TEST(LayoutFormat, TakesMembersByNameWhateverTheOrderAndSpacing) {
  auto loose = MapData::FromJson(Data("layout_loose.json"));
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->ToJson(), Data("layout_small.json"));
}

TEST(LayoutFormat, MissingMembersKeepTheNewRecordsValues) {
  auto map = MapData::FromJson(Data("layout_minimal.json"));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->WinRate, 90);
  EXPECT_TRUE(map->ViewUnlockPercents.empty());
  EXPECT_EQ(
      map->ToJson(),
      R"({"WinRate":90,"MapId":9002,"ViewUnlockPercents":[],"Positions":[{"x":0,"y":0,"z":0,"view":0},)"
      R"({"x":2,"y":0,"z":0,"view":0}]})");
}

TEST(LayoutFormat, ShippedLayoutsAreExactlyWhatTheWriterProduces) {
  for (int id : board_test::ShippedIds()) {
    SCOPED_TRACE(id);
    const std::string text = testing_support::ReadAll(
        std::string(MAHJONG_SOURCE_DIR) + "/assets/layouts/map_" + std::to_string(id) + ".json");
    auto map = MapData::FromJson(text);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->MapId, id);
    EXPECT_EQ(map->ToJson(), text);
  }
}

TEST(LayoutFormat, TextThatIsNoLayoutGivesNoLayoutAndSaysWhy) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"MapId\":1", "not valid JSON"},
      {"{\"MapId\":1} trailing", "not valid JSON"},
      {"[1,2]", "value is not an object"},
      {"null", "value is not an object"},
      {"{\"Positions\":{}}", "member 'Positions' is not an array"},
      {"{\"Positions\":7}", "member 'Positions' is not an array"},
      {"{\"MapId\":\"5000\"}", "member 'MapId' is not a number"},
      {"{\"WinRate\":1.5}", "member 'WinRate' is not an integer"},
      {"{\"MapId\":4294967296}", "member 'MapId' is not an integer in range"},
      {"{\"ViewUnlockPercents\":[100,\"x\"]}", "member 'ViewUnlockPercents[1]' is not a number"},
      {"{\"Positions\":[{\"x\":1},3]}", "member 'Positions[1]' is not an object"},
      {"{\"Positions\":[{\"x\":true}]}", "member 'Positions[0].x' is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    std::string why;
    EXPECT_EQ(MapData::FromJson(c.text, &why), nullptr);
    EXPECT_EQ(why, c.why);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, std::string("Layout is not valid: ") + c.why));
  }
}

TEST(LayoutFormat, ASlotConvertsToPointsAndNamesItself) {
  const MapPosition p(3, -1, 2, 5);
  const Vector2Int flat = p;
  const Vector3Int full = p;
  EXPECT_EQ(flat, (Vector2Int{3, -1}));
  EXPECT_EQ(full, (Vector3Int{3, -1, 2}));
  EXPECT_EQ(p.ToString(), "map_3_-1_2");
}

TEST(LayoutFormat, TilesAreBuiltSlotBySlot) {
  CardList tiles = GameBroad::Processor({{4, 6, 1, 3}, {0, 0, 0, -1}});
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1]->uniqueId, 1);
  EXPECT_EQ(tiles[0]->position, (Vector2Int{4, 6}));
  EXPECT_EQ(tiles[0]->layer, 1);
  EXPECT_EQ(tiles[0]->viewIndex, 3);
  EXPECT_EQ(tiles[0]->index, 0);
  EXPECT_FALSE(tiles[0]->canClick);
  EXPECT_FALSE(tiles[0]->isRemoved);
}

}  // namespace
