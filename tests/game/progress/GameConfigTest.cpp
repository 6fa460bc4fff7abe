// The chapter table: names on the first line, one map id per column below.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/progress/ColumnReader.h"
#include "game/progress/GameConfig.h"

namespace {

struct Chapter {
  std::string name;
  std::vector<int> maps;
  bool operator==(const Chapter&) const = default;
};

std::vector<Chapter> Chapters(const GameConfig& config) {
  std::vector<Chapter> out;
  for (const auto& g : config.groups) out.push_back({g->GroupName, g->lstMaps});
  return out;
}

void PrintTo(const Chapter& c, std::ostream* os) {
  *os << c.name << ":";
  for (int m : c.maps) *os << " " << m;
}

struct TableCase {
  const char* story;
  std::string text;
  std::vector<Chapter> chapters;
  int warnings;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.story;
}

class ChapterTable : public ::testing::TestWithParam<TableCase> {
 protected:
  engine::App app_{engine::AppOptions::Headless()};
};

class ChapterLookup : public ::testing::Test {
 protected:
  engine::App app_{engine::AppOptions::Headless()};
};

TEST_P(ChapterTable, ReadsChaptersInOrderOfPlay) {
  const TableCase& c = GetParam();
  engine::LogCapture log;
  GameConfig& config = *GameConfig::Instance();
  config.Init(c.text);
  EXPECT_EQ(Chapters(config), c.chapters) << c.story;
  EXPECT_EQ(log.Count("Songthing wrong, value out of attribute range"), c.warnings) << c.story;
  for (size_t i = 0; i < config.groups.size(); ++i) EXPECT_EQ(config.groups[i]->Id, int(i) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ChapterTable,
    ::testing::Values(
        TableCase{"two chapters, the second column shorter",
                  "A\tB\n101\t201\n102\t202\n103\n",
                  {{"A", {101, 102, 103}}, {"B", {201, 202}}},
                  0},
        TableCase{"the last line without a line feed still reads its last cell",
                  "A\tB\n101\t201\n102\t202",
                  {{"A", {101, 102}}, {"B", {201, 202}}},
                  0},
        TableCase{"CR LF endings give the same table",
                  "A\tB\r\n101\t201\r\n102\t202\r\n103\r\n",
                  {{"A", {101, 102, 103}}, {"B", {201, 202}}},
                  0},
        TableCase{"an empty name cell is dropped; its third column is surplus",
                  "A\t\tB\n1\t2\t3\n",
                  {{"A", {1}}, {"B", {2}}},
                  1},
        TableCase{"cells past the last name warn once each", "A\n1\t2\t3\n4\n", {{"A", {1, 4}}}, 2},
        TableCase{"blank and non-numeric cells are skipped; blanks are trimmed",
                  "A\tB\n 7 \tx\n\t8\n1.5\t+9\n",
                  {{"A", {7}}, {"B", {8, 9}}},
                  0},
        TableCase{"numbers outside 32 bits are skipped",
                  "A\n2147483647\n2147483648\n-2147483648\n",
                  {{"A", {2147483647, -2147483648}}},
                  0},
        TableCase{"two columns with one name feed one list, row by row",
                  "A\tA\n1\t2\n3\t4\n",
                  {{"A", {1, 2, 3, 4}}},
                  0},
        TableCase{"an empty cell still makes its column a chapter",
                  "A\tB\n\t1\n",
                  {{"A", {}}, {"B", {1}}},
                  0},
        TableCase{"a name with no cell at all is not a chapter", "A\tB\n1\n", {{"A", {1}}}, 0},
        TableCase{"an empty text has no chapters", "", {}, 0},
        TableCase{"a names line alone has no chapters", "A\tB", {}, 0}));

TEST_F(ChapterLookup, FirstChapterWinsAndNumbersAreExact) {
  GameConfig& config = *GameConfig::Instance();
  EXPECT_EQ(config.getGroupWithMapId(101), nullptr) << "before Init nothing is found";
  EXPECT_EQ(config.getGroup(1), nullptr);

  config.Init("A\tB\n101\t201\n102\t101\n");
  ASSERT_NE(config.getGroupWithMapId(101), nullptr);
  EXPECT_EQ(config.getGroupWithMapId(101)->Id, 1)
      << "a map in two chapters belongs to the lower Id";
  EXPECT_EQ(config.getGroupWithMapId(201)->GroupName, "B");
  EXPECT_EQ(config.getGroupWithMapId(999), nullptr);
  EXPECT_EQ(config.getGroup(2)->GroupName, "B");
  EXPECT_EQ(config.getGroup(3), nullptr) << "getGroup(K + 1) of K chapters is none";
  EXPECT_EQ(config.getGroup(0), nullptr);

  config.Init("C\n5\n");
  EXPECT_EQ(config.groups.size(), 1u) << "Init replaces the earlier list";
  EXPECT_EQ(config.getGroupWithMapId(101), nullptr);
}

TEST(ColumnReaderCells, KeepsEmptyCellsOfNamedColumns) {
  const auto table = ColumnReader::Read("A\tB\n\t\n1\n", '\t');
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].second, (std::vector<std::string>{"", "1"}));
  EXPECT_EQ(table[1].second, (std::vector<std::string>{""}));
}

TEST_F(ChapterLookup, TheShippedTableListsTheShippedLevels) {
  // The table built into the game: ten chapters of 27 levels in order of
  // play, ids running from the first regular level (the tutorial plays the
  // first map of chapter 1), and every shipped layout listed once.
  const std::string path = std::string(MAHJONG_SOURCE_DIR) + "/assets/groupconfig.tsv";
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);

  engine::LogCapture log;
  GameConfig& config = *GameConfig::Instance();
  config.Init(text);
  const std::vector<std::string> names = {"Sunrise", "Nightlife", "Mysterious",   "Ocean",
                                          "Architecture", "Nature", "Industry", "Imagination",
                                          "Symmetry", "Waterfall"};
  ASSERT_EQ(config.groups.size(), names.size());
  int next = 5000;
  for (size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(config.groups[k]->GroupName, names[k]);
    EXPECT_EQ(config.groups[k]->Id, int(k) + 1);
    ASSERT_EQ(config.groups[k]->lstMaps.size(), 27u) << names[k];
    for (int map : config.groups[k]->lstMaps) EXPECT_EQ(map, next++) << names[k];
  }
  std::set<int> layouts;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MAHJONG_SOURCE_DIR) + "/assets/layouts")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("map_", 0) == 0 && entry.path().extension() == ".json")
      layouts.insert(std::stoi(file.substr(4)));
  }
  std::set<int> listed;
  for (const auto& g : config.groups) listed.insert(g->lstMaps.begin(), g->lstMaps.end());
  EXPECT_EQ(layouts, listed);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

}  // namespace
