// The quality report: what it measures of a level, the problems it finds in
// a chapter's curve, and that its charts draw what the numbers say.
#include <gtest/gtest.h>

#include <cmath>

#include "game/progress/GameConfig.h"
#include "game/tools/report/LevelReport.h"
#include "game/tools/report/ReportCharts.h"

namespace {

using report::LevelRow;

// A layout of `tiles` tiles in a row, with the given win rate.
std::shared_ptr<MapData> Row(int tiles, int winRate) {
  auto map = std::make_shared<MapData>();
  map->WinRate = winRate;
  for (int i = 0; i < tiles; ++i) map->Positions.push_back({2 * i, 0, 0, 0});
  return map;
}

struct Level {
  int id;
  int tiles;  // 0: no layout
  int winRate;
};

report::Report ReportOf(const std::string& table, const std::vector<Level>& levels) {
  return report::BuildReport(GameConfig::ReadGroups(table), [&](int id) {
    for (const Level& l : levels)
      if (l.id == id && l.tiles > 0) return Row(l.tiles, l.winRate);
    return std::shared_ptr<MapData>();
  });
}

TEST(LevelReport, FindsEveryBreakOfTheCurve) {
  struct Case {
    const char* name;
    std::vector<Level> levels;  // chapter A: 1, 2, 3; chapter B: 4
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"a rising curve", {{1, 16, 99}, {2, 20, 95}, {3, 20, 90}, {4, 24, 88}}, {}},
      {"fewer tiles",
       {{1, 16, 99}, {2, 20, 95}, {3, 18, 90}, {4, 24, 88}},
       {"level 3 (chapter 1, place 3): 18 tiles after 20"}},
      {"an easier level",
       {{1, 16, 99}, {2, 20, 95}, {3, 20, 97}, {4, 24, 88}},
       {"level 3 (chapter 1, place 3): win rate 97% after 95%"}},
      {"a missing layout",
       {{1, 16, 99}, {3, 20, 90}, {4, 24, 88}},
       {"level 2 (chapter 1, place 2): no layout"}},
      {"an odd and an oversized count",
       {{1, 17, 99}, {2, 146, 95}, {3, 146, 90}, {4, 148, 88}},
       {"level 1 (chapter 1, place 1): 17 tiles cannot be cleared",
        "level 2 (chapter 1, place 2): 146 tiles, more than 144",
        "level 3 (chapter 1, place 3): 146 tiles, more than 144",
        "level 4 (chapter 2, place 1): 148 tiles, more than 144"}},
      {"a chapter starting below the one before",
       {{1, 16, 99}, {2, 20, 95}, {3, 20, 90}, {4, 14, 88}},
       {"chapter 2 starts at 14 tiles, below chapter 1's 16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const report::Report r = ReportOf("A\tB\n1\t4\n2\n3\n", c.levels);
    EXPECT_EQ(r.problems, c.problems);
    ASSERT_EQ(r.chapters.size(), 2u);
    EXPECT_EQ(r.levels.size(), 4u);
  }
}

TEST(LevelReport, SummarisesEachChapter) {
  const report::Report r =
      ReportOf("A\tB\n1\t4\n2\n3\n", {{1, 16, 99}, {2, 20, 95}, {3, 18, 90}, {4, 24, 88}});
  const report::ChapterSummary& a = r.chapters[0];
  EXPECT_EQ(a.name, "A");
  EXPECT_EQ(a.levels, 3);
  EXPECT_EQ(a.minTiles, 16);
  EXPECT_EQ(a.maxTiles, 20);
  EXPECT_EQ(a.minWinRate, 90);
  EXPECT_EQ(a.maxWinRate, 99);
  EXPECT_DOUBLE_EQ(a.meanWinRate, (99 + 95 + 90) / 3.0);
  EXPECT_FALSE(a.tilesRise);
  EXPECT_TRUE(a.difficultyRises);
  EXPECT_EQ(r.levels[2].difficulty, 10);
  EXPECT_EQ(report::RowsOf(r, 2).size(), 1u);
}

TEST(LevelReport, MeasuresSizeLayersAndFreeTiles) {
  auto map = std::make_shared<MapData>();
  // Three in a row, one on top over the first two, one half a tile lower.
  map->Positions = {{0, 0, 0, 0}, {2, 0, 0, 0}, {4, 1, 0, 0}, {1, 0, 1, 0}};
  const report::Report r = report::BuildReport(GameConfig::ReadGroups("A\n7\n"),
                                               [&](int) { return map; });
  const LevelRow& row = r.levels.at(0);
  EXPECT_EQ(row.tiles, 4);
  EXPECT_EQ(row.width, 3);
  EXPECT_EQ(row.height, 1);  // y runs 0..1: whole tiles only, as the summary export counts
  EXPECT_EQ(row.layers, 2);
  EXPECT_EQ(row.freeAtStart, 2);  // the top and the right end
}

// Rows of the pixel column x that show the colour, top to bottom.
int ColouredRows(const art::Canvas& c, int x, art::Color colour) {
  const std::vector<uint8_t> px = c.ToRgba8();
  const auto want = [&](float v) { return int(std::lround(v * 255)); };
  int rows = 0;
  for (int y = 0; y < c.Height(); ++y) {
    const uint8_t* p = &px[(size_t(y) * size_t(c.Width()) + size_t(x)) * 4];
    if (std::abs(p[0] - want(colour.r)) <= 2 && std::abs(p[1] - want(colour.g)) <= 2 &&
        std::abs(p[2] - want(colour.b)) <= 2)
      ++rows;
  }
  return rows;
}

TEST(ReportCharts, BarsStandAsTallAsTheirCounts) {
  report::ChapterSummary chapter;
  std::vector<LevelRow> rows(2);
  rows[0] = {.place = 1, .found = true, .tiles = 36, .winRate = 90};
  rows[1] = {.place = 2, .found = true, .tiles = 144, .winRate = 50};
  const art::Canvas c = report::ChapterChart(chapter, rows, "");
  const float slot = (report::kPlotRight - report::kPlotLeft) / 2;
  // Left of the centre, clear of the win-rate line.
  const int x1 = int(report::kPlotLeft + slot * 0.35f), x2 = int(report::kPlotLeft + slot * 1.35f);
  const float full = report::kPlotBottom - report::kPlotTop;
  EXPECT_NEAR(ColouredRows(c, x2, report::kTileBar), full, 6);
  EXPECT_NEAR(ColouredRows(c, x1, report::kTileBar), full / 4, 6);
}

TEST(ReportCharts, TheHistogramCountsEachBin) {
  std::vector<LevelRow> rows;
  for (int w : {71, 71, 70, 100, 99, 85}) rows.push_back({.found = true, .winRate = w});
  rows.push_back({.found = false, .winRate = 10});  // no layout: not counted
  EXPECT_EQ(report::HistogramStart(rows), 70);
  const art::Canvas c = report::WinRateHistogram(rows, "");
  const float slot = (report::kPlotRight - report::kPlotLeft) / (30 / report::kHistogramBin);
  const float full = report::kPlotBottom - report::kPlotTop;  // 5 levels on a top of 5
  auto bin = [&](int b) {
    return ColouredRows(c, int(report::kPlotLeft + slot * (float(b) + 0.5f)), report::kTileBar);
  };
  EXPECT_NEAR(bin(0), full * 3 / 5, 3);  // 70, 71, 71
  EXPECT_NEAR(bin(7), full / 5, 3);      // 85
  EXPECT_NEAR(bin(14), full * 2 / 5, 3);  // 99 and 100 share the last bin
  EXPECT_EQ(bin(1), 0);
}

}  // namespace
