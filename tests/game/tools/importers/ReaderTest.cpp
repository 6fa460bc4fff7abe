// The layout importers as a level designer meets them: grid files of our
// own making read into slots (skipped cells, a tile at a row's end, a file
// cut mid-layer, headers that are no grid), the text decoding that turns
// stray bytes into empty cells, and the chapters' re-sort.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/GameModel.h"
#include "game/play/GameControl.h"
#include "game/progress/GameConfig.h"
#include "game/tools/importers/Reader.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using importers::DecodeUtf8;
using importers::ReadGrid;

const fs::path kData = fs::path(MAHJONG_TEST_DATA_DIR) / "importers";

std::vector<MapPosition> Slots(std::vector<std::tuple<int, int, int>> xyz) {
  std::vector<MapPosition> out;
  for (auto [x, y, z] : xyz) out.emplace_back(x, y, z, 0);
  return out;
}

struct GridCase {
  const char* file;
  std::vector<MapPosition> slots;
};

TEST(GridFiles, ReadIntoSlotsInReadingOrder) {
  const std::vector<MapPosition> lower =
      Slots({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 0}});
  auto withUpper = [&](std::vector<std::tuple<int, int, int>> upper) {
    auto s = lower;
    for (const auto& p : Slots(upper)) s.push_back(p);
    return s;
  };
  const GridCase cases[] = {
      // Cells a tile covers hold junk, which never becomes a tile.
      {"two_layers.grid", withUpper({{1, 1, 1}, {5, 1, 1}})},
      // Cut in the second layer's second row: the tiles read so far.
      {"truncated.grid", withUpper({{1, 1, 1}})},
      // The tile in a row's last cell takes the next row's first cell.
      {"edge_wrap.grid", Slots({{5, 0, 0}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = testing_support::ReadAll(kData / c.file);
    std::string why;
    auto map = ReadGrid(DecodeUtf8(bytes), 10007, 0xFFFD, why);
    ASSERT_TRUE(map) << why;
    EXPECT_EQ(map->MapId, 10007);
    EXPECT_EQ(map->WinRate, 90);
    EXPECT_TRUE(map->ViewUnlockPercents.empty());
    EXPECT_EQ(map->Positions, c.slots);
  }
}

TEST(GridFiles, WithoutAUsableHeaderAreRefused) {
  const char* files[] = {"short_header.grid", "zero_width.grid"};
  for (const char* f : files) {
    std::string why;
    EXPECT_FALSE(ReadGrid(DecodeUtf8(testing_support::ReadAll(kData / f)), 1, 0xFFFD, why)) << f;
    EXPECT_FALSE(why.empty()) << f;
  }
  std::string why;
  // W = 6, H = 1: a header and one row of empty cells.
  EXPECT_FALSE(ReadGrid(u"\x06\0\0\0\x01\0\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"sv, 1, 0xFFFD, why));
  EXPECT_EQ(why, "the grid holds no tile");
}

TEST(GridFiles, TwoTileCharactersSideBySideMakeOneTile) {
  // W = 6, H = 2; another empty character than the default.
  std::string why;
  auto map = ReadGrid(u"\x06\0\0\0\x02\0" u"AB.CD." u"......"sv, 3, u'.', why);
  ASSERT_TRUE(map) << why;
  EXPECT_EQ(map->Positions, Slots({{0, 0, 0}, {3, 0, 0}}));
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string chars;
};

TEST(GridText, DecodesAsUtf8WithOneReplacementPerBadSequence) {
  const Utf8Case cases[] = {
      {"ascii", "Ab", u"Ab"},
      {"byte-order mark dropped", "\xEF\xBB\xBFX", u"X"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"four-byte as surrogates", "\xF0\x9F\x80\x84", u"\U0001F004"},
      {"lone high bytes", "\xFF\xFE", u"\uFFFD\uFFFD"},
      {"lone continuation", "\x80" "A", u"\uFFFD" u"A"},
      {"cut sequence then ascii", "\xE2\x82" "A", u"\uFFFD" u"A"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"surrogate encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut at the end", "A\xF0\x9F", u"A\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.chars) << c.name;
}

std::shared_ptr<MapData> Layout(int id, std::vector<int> xs) {
  auto map = std::make_shared<MapData>();
  map->MapId = id;
  for (int x : xs) map->Positions.emplace_back(x, 0, 0, 0);
  return map;
}

std::vector<int> Ids(const std::vector<std::shared_ptr<MapData>>& maps) {
  std::vector<int> ids;
  for (const auto& m : maps) ids.push_back(m->MapId);
  return ids;
}

TEST(ChapterResort, NarrowerFirstThenFewerTilesEqualOnesKeepTheirOrder) {
  EXPECT_EQ(importers::getcount(*Layout(1, {1, 17, 5})), 16);
  // Old ids tell where each layout was: 11 (width 8, 2 tiles), 12 (width
  // 4, 4 tiles), 13 (width 4, 2 tiles), 14 and 15 (equal to 13).
  std::vector<std::shared_ptr<MapData>> chapter = {
      Layout(11, {0, 8}), Layout(12, {0, 2, 2, 4}), Layout(13, {0, 4}), Layout(14, {2, 6}),
      Layout(15, {0, 4})};
  std::vector<const MapData*> before;
  for (const auto& m : chapter) before.push_back(m.get());
  const auto sorted = importers::SortChapter(chapter, {101, 102, 103, 104, 105});
  ASSERT_EQ(sorted.size(), 5u);
  const std::vector<const MapData*> order = {before[2], before[3], before[4], before[1], before[0]};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(sorted[k].get(), order[k]) << k;
  EXPECT_EQ(Ids(sorted), (std::vector<int>{101, 102, 103, 104, 105}));
}

TEST(ChapterResort, SortsEveryPlaceOfALongChapter) {
  // 30 layouts, the widest first: after the re-sort none is lost or doubled.
  std::vector<std::shared_ptr<MapData>> chapter;
  std::vector<int> places;
  for (int k = 0; k < 30; ++k) {
    chapter.push_back(Layout(k, {0, 2 * (30 - k)}));
    places.push_back(500 + k);
  }
  const auto sorted = importers::SortChapter(chapter, places);
  ASSERT_EQ(sorted.size(), 30u);
  for (int k = 0; k < 30; ++k) EXPECT_EQ(importers::getcount(*sorted[size_t(k)]), 2 * (k + 1));
}

// The tools scene's developer commands, headless.
class ReaderScene : public testing_support::PersistentDataTest {
 protected:
  void SetUp() override {
    PersistentDataTest::SetUp();
    GameModel::SetLayoutsDir(layouts_.path());
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
    reader_ = engine::GameObject::Create("Reader")->AddComponent<Reader>();
    reader_->baseFolder = base_.path();
  }
  void TearDown() override {
    app_.reset();
    GameModel::SetLayoutsDir({});
    PersistentDataTest::TearDown();
  }
  testing_support::TempDir layouts_, base_;
  std::unique_ptr<engine::App> app_;
  Reader* reader_ = nullptr;
};

TEST_F(ReaderScene, ConverDataNumbersTheFilesOfTheThreeFoldersFrom10000) {
  for (int i = 1; i <= 3; ++i) fs::create_directories(base_ / ("otherGameData" + std::to_string(i)));
  fs::copy_file(kData / "two_layers.grid", base_ / "otherGameData1" / "a.grid");
  fs::copy_file(kData / "short_header.grid", base_ / "otherGameData1" / "b.grid");
  fs::copy_file(kData / "edge_wrap.grid", base_ / "otherGameData3" / "c.grid");
  engine::LogCapture log;
  reader_->ConverData();
  ASSERT_TRUE(app_->RunUntil([&] { return !reader_->running(); }, 20));
  EXPECT_TRUE(log.Contains("convert map: 10000"));
  EXPECT_FALSE(log.Contains("convert map: 10001"));  // not a grid: logged, its id passed over
  EXPECT_TRUE(log.Contains("convert map: 10002"));
  EXPECT_TRUE(log.Contains("done"));
  auto map = GameControl::Instance()->getMapData(10000);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->Positions.size(), 10u);
  EXPECT_FALSE(fs::exists(layouts_ / "map_10001.json"));
  EXPECT_TRUE(fs::exists(layouts_ / "map_10002.json"));
}

TEST_F(ReaderScene, AMissingFolderStopsTheImport) {
  fs::create_directories(base_ / "otherGameData1");
  fs::copy_file(kData / "edge_wrap.grid", base_ / "otherGameData1" / "a.grid");
  engine::LogCapture log;
  reader_->ConverData();
  ASSERT_TRUE(app_->RunUntil([&] { return !reader_->running(); }, 20));
  EXPECT_TRUE(log.Contains("convert map: 10000"));
  EXPECT_TRUE(log.Contains("folder not found"));
  EXPECT_FALSE(log.Contains("done"));
}

TEST_F(ReaderScene, SortMapRewritesEachChapterUnderItsOwnIds) {
  const std::vector<std::pair<int, std::vector<int>>> saved = {
      {1, {0, 10}}, {2, {0, 2}}, {3, {0, 6}}, {4, {0, 4, 8, 12}}, {5, {0, 2}}};
  for (const auto& [id, xs] : saved) ASSERT_TRUE(GameModel().SaveData(id, Layout(id, xs)->ToJson()));
  GameConfig::Instance()->Init("A\tB\n1\t4\n2\t5\n3\n");
  engine::LogCapture log;
  reader_->SortMap();
  auto width = [](int id) { return importers::getcount(*GameControl::Instance()->getMapData(id)); };
  EXPECT_EQ((std::vector<int>{width(1), width(2), width(3)}), (std::vector<int>{2, 6, 10}));
  EXPECT_EQ((std::vector<int>{width(4), width(5)}), (std::vector<int>{2, 12}));
  EXPECT_EQ(GameControl::Instance()->getMapData(3)->MapId, 3);
  EXPECT_TRUE(log.Contains("filtered:======================="));
  EXPECT_TRUE(log.Contains("json:10"));
}

}  // namespace
