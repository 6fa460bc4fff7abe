// The exports over the ten chapter folders as a level designer uses them:
// the summary table, win rates set from a table and read back, and a bad
// table that changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tools/importers/ExportData.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

MapData Layout(int id, int winRate, std::vector<std::pair<int, int>> xy) {
  MapData m;
  m.MapId = id;
  m.WinRate = winRate;
  for (auto [x, y] : xy) m.Positions.emplace_back(x, y, 0, 0);
  return m;
}

TEST(SummaryRows, SizeInTilesFromTheSlotsSpread) {
  const auto wide = ExportData::ItemOf(Layout(3, 70, {{1, 0}, {17, 12}, {5, 4}}));
  EXPECT_EQ(wide, (ExportData::ExportItem{3, 70, 3, 9, 7}));
  const auto one = ExportData::ItemOf(Layout(4, 90, {{6, 6}}));
  EXPECT_EQ(one, (ExportData::ExportItem{4, 90, 1, 1, 1}));
}

struct BadTable {
  const char* name;
  const char* text;
  const char* why;
};

TEST(WinrateTable, IsReadWholeOrNotAtAll) {
  std::map<int, int> rates;
  std::string why;
  ASSERT_TRUE(ExportData::ReadWinrateTable("5\t9\t7\t70\r\n6\t55\n", rates, why)) << why;
  EXPECT_EQ(rates, (std::map<int, int>{{5, 70}, {6, 55}}));
  const BadTable cases[] = {
      {"empty line", "5\t70\n\n6\t55\n", "line 2: an empty line"},
      {"header", "ID\tWinrate\n5\t70\n", "line 1: 'ID\tWinrate' is not an id and a win rate"},
      {"no rate", "5\tabout 70\n", "line 1: '5\tabout 70' is not an id and a win rate"},
      {"twice", "5\t70\n5\t71\n", "line 2: level 5 is given twice"},
  };
  for (const auto& c : cases) {
    std::map<int, int> r;
    std::string w;
    EXPECT_FALSE(ExportData::ReadWinrateTable(c.text, r, w)) << c.name;
    EXPECT_EQ(w, c.why) << c.name;
  }
}

class ChapterFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& name : ExportData::lstFolder) fs::create_directories(Chapter(name));
    Put("1_Sunrise", Layout(12, 90, {{0, 0}, {2, 0}}), "map_12.json");
    Put("1_Sunrise", Layout(11, 80, {{0, 0}, {0, 2}, {2, 2}, {4, 2}}), "map_11.txt");
    // The same id in a later folder: a second row, after the first.
    Put("4_Ocean", Layout(12, 60, {{0, 0}, {6, 0}}), "map_12.json");
    Put("10_Waterfall", Layout(1, 50, {{0, 0}, {2, 0}}), "map_40.json");  // id from the name
    WriteAll(Chapter("6_Nature") / "notes.md", "not a layout");
  }
  fs::path Chapter(const std::string& name) const { return base_.path() / "Convertdata" / name; }
  void Put(const std::string& chapter, const MapData& map, const std::string& file) {
    WriteAll(Chapter(chapter) / file, map.ToJson());
  }
  testing_support::TempDir base_;
};

TEST_F(ChapterFolders, ExportWritesEveryLayoutByIdThenSetWinrateTakesATableBack) {
  std::vector<ExportData::ExportItem> rows;
  std::string why;
  ASSERT_TRUE(ExportData::Export(base_.path(), rows, why)) << why;
  EXPECT_EQ(ReadAll(base_ / "Data.txt"),
            "ID\tWidth\tHeight\tAmount\tWinrate\n"
            "1\t2\t1\t2\t50\n"
            "11\t3\t2\t4\t80\n"
            "12\t2\t1\t2\t90\n"
            "12\t4\t1\t2\t60\n");

  const std::string untouched = ReadAll(Chapter("1_Sunrise") / "map_12.json");
  WriteAll(base_ / "Convertdata" / "winratedata.txt", "11\t3\t2\t4\t66\n40\t71\n");
  std::vector<ExportData::Change> changes;
  ASSERT_TRUE(ExportData::SetWinrate(base_.path(), base_ / "Convertdata" / "winratedata.txt",
                                     changes, why))
      << why;
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].MapId, 11);
  EXPECT_EQ(changes[0].from, 80);
  EXPECT_EQ(changes[0].to, 66);
  EXPECT_EQ(ReadAll(Chapter("1_Sunrise") / "map_12.json"), untouched);

  rows.clear();
  ASSERT_TRUE(ExportData::Export(base_.path(), rows, why)) << why;
  EXPECT_EQ(ReadAll(base_ / "Data.txt"),
            "ID\tWidth\tHeight\tAmount\tWinrate\n"
            "11\t3\t2\t4\t66\n"
            "12\t2\t1\t2\t90\n"
            "12\t4\t1\t2\t60\n"
            "40\t2\t1\t2\t71\n");
}

TEST_F(ChapterFolders, ABadTableOrAMissingFolderChangesNothing) {
  const std::string before = ReadAll(Chapter("1_Sunrise") / "map_11.txt");
  WriteAll(base_ / "Convertdata" / "winratedata.txt", "11\t66\n11\t67\n");
  std::vector<ExportData::Change> changes;
  std::string why;
  EXPECT_FALSE(ExportData::SetWinrate(base_.path(), base_ / "Convertdata" / "winratedata.txt",
                                      changes, why));
  EXPECT_EQ(why, "winratedata.txt line 2: level 11 is given twice; no layout changed");
  EXPECT_EQ(ReadAll(Chapter("1_Sunrise") / "map_11.txt"), before);

  fs::remove_all(Chapter("7_Industry"));
  std::vector<ExportData::ExportItem> rows;
  EXPECT_FALSE(ExportData::Export(base_.path(), rows, why));
  EXPECT_NE(why.find("7_Industry"), std::string::npos);
  EXPECT_FALSE(fs::exists(base_ / "Data.txt"));
}

}  // namespace
