#include "game/tools/report/LevelReport.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>

#include "game/board/GameBroad.h"

namespace report {
namespace {

LevelRow Measure(const MapData& map) {
  LevelRow row;
  row.found = true;
  row.tiles = int(map.Positions.size());
  row.winRate = map.WinRate;
  row.difficulty = 100 - map.WinRate;
  if (map.Positions.empty()) return row;
  int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
  std::set<int> layers;
  for (const MapPosition& p : map.Positions) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    layers.insert(p.z);
  }
  // In whole tiles, as the summary export counts them.
  row.width = (maxX - minX) / 2 + 1;
  row.height = (maxY - minY) / 2 + 1;
  row.layers = int(layers.size());
  const CardList tiles = GameBroad::Processor(map.Positions);
  for (const auto& c : tiles)
    if (!GameBroad::checkCannotActive(tiles, *c)) ++row.freeAtStart;
  return row;
}

std::string LevelName(const LevelRow& row) {
  return "level " + std::to_string(row.mapId) + " (chapter " + std::to_string(row.chapter) +
         ", place " + std::to_string(row.place) + ")";
}

}  // namespace

Report BuildReport(const std::vector<std::shared_ptr<GroupData>>& chapters,
                   const LayoutSource& layoutOf) {
  Report report;
  std::optional<ChapterSummary> previous;  // the last chapter with a layout
  for (const auto& chapter : chapters) {
    ChapterSummary sum;
    sum.id = chapter->Id;
    sum.name = chapter->GroupName;
    sum.levels = int(chapter->lstMaps.size());
    const LevelRow* before = nullptr;
    int found = 0;
    long winTotal = 0;
    const size_t first = report.levels.size();
    for (size_t i = 0; i < chapter->lstMaps.size(); ++i) {
      const int id = chapter->lstMaps[i];
      auto map = layoutOf(id);
      LevelRow row = map ? Measure(*map) : LevelRow{};
      row.chapter = chapter->Id;
      row.place = int(i) + 1;
      row.mapId = id;
      report.levels.push_back(row);
    }
    for (size_t i = first; i < report.levels.size(); ++i) {
      const LevelRow& row = report.levels[i];
      if (!row.found) {
        report.problems.push_back(LevelName(row) + ": no layout");
        continue;
      }
      if (row.tiles % 2 != 0 || row.tiles < 2)
        report.problems.push_back(LevelName(row) + ": " + std::to_string(row.tiles) +
                                  " tiles cannot be cleared");
      if (row.tiles > kMaxTiles)
        report.problems.push_back(LevelName(row) + ": " + std::to_string(row.tiles) +
                                  " tiles, more than " + std::to_string(kMaxTiles));
      if (before && row.tiles < before->tiles) {
        sum.tilesRise = false;
        report.problems.push_back(LevelName(row) + ": " + std::to_string(row.tiles) +
                                  " tiles after " + std::to_string(before->tiles));
      }
      if (before && row.difficulty < before->difficulty) {
        sum.difficultyRises = false;
        report.problems.push_back(LevelName(row) + ": win rate " + std::to_string(row.winRate) +
                                  "% after " + std::to_string(before->winRate) + "%");
      }
      sum.minTiles = found ? std::min(sum.minTiles, row.tiles) : row.tiles;
      sum.maxTiles = found ? std::max(sum.maxTiles, row.tiles) : row.tiles;
      sum.minWinRate = found ? std::min(sum.minWinRate, row.winRate) : row.winRate;
      sum.maxWinRate = found ? std::max(sum.maxWinRate, row.winRate) : row.winRate;
      winTotal += row.winRate;
      ++found;
      before = &row;
    }
    if (found) sum.meanWinRate = double(winTotal) / found;
    if (previous && found && sum.minTiles < previous->minTiles)
      report.problems.push_back("chapter " + std::to_string(sum.id) + " starts at " +
                                std::to_string(sum.minTiles) + " tiles, below chapter " +
                                std::to_string(previous->id) + "'s " +
                                std::to_string(previous->minTiles));
    report.chapters.push_back(sum);
    if (found) previous = sum;
  }
  return report;
}

std::vector<LevelRow> RowsOf(const Report& report, int chapterId) {
  std::vector<LevelRow> rows;
  for (const LevelRow& row : report.levels)
    if (row.chapter == chapterId) rows.push_back(row);
  return rows;
}

}  // namespace report
