// The level-quality report over a chapter table: per level its size, its
// measured win rate and difficulty, per chapter the ranges and whether the
// curve rises, and every problem found (a missing layout, an odd or
// oversized tile count, a level easier or smaller than the one before it,
// a chapter that starts below the one before it).
//
// Difficulty is the share of games the random-pair automatic player loses,
// 100 - WinRate (assets/README.md says why this measure).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/board/MapData.h"
#include "game/progress/GroupData.h"

namespace report {

// The most tiles a level may have: above it the dealing raises the face
// pool, and faces show on more than four tiles.
inline constexpr int kMaxTiles = 144;

struct LevelRow {
  int chapter = 0;  // chapter Id
  int place = 0;    // 1-based place in its chapter
  int mapId = 0;
  bool found = false;  // a layout was there; the rest is 0 otherwise
  int tiles = 0;
  int width = 0, height = 0;  // in tiles
  int layers = 0;
  int winRate = 0;     // percent, as stored in the layout
  int difficulty = 0;  // 100 - winRate
  int freeAtStart = 0;  // tiles free on the full board
  template <class V>
  void Fields(V& v) {
    v("chapter", chapter);
    v("place", place);
    v("mapId", mapId);
    v("found", found);
    v("tiles", tiles);
    v("width", width);
    v("height", height);
    v("layers", layers);
    v("winRate", winRate);
    v("difficulty", difficulty);
    v("freeAtStart", freeAtStart);
  }
};

struct ChapterSummary {
  int id = 0;
  std::string name;
  int levels = 0;
  int minTiles = 0, maxTiles = 0;
  int minWinRate = 0, maxWinRate = 0;
  double meanWinRate = 0;
  bool tilesRise = true;       // no level has fewer tiles than the one before
  bool difficultyRises = true;  // no level is easier than the one before
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("levels", levels);
    v("minTiles", minTiles);
    v("maxTiles", maxTiles);
    v("minWinRate", minWinRate);
    v("maxWinRate", maxWinRate);
    v("meanWinRate", meanWinRate);
    v("tilesRise", tilesRise);
    v("difficultyRises", difficultyRises);
  }
};

struct Report {
  std::vector<ChapterSummary> chapters;
  std::vector<LevelRow> levels;  // chapter by chapter, in order of play
  std::vector<std::string> problems;
  template <class V>
  void Fields(V& v) {
    v("chapters", chapters);
    v("levels", levels);
    v("problems", problems);
  }
};

// The layout of a map id, or none when there is none.
using LayoutSource = std::function<std::shared_ptr<MapData>(int mapId)>;

Report BuildReport(const std::vector<std::shared_ptr<GroupData>>& chapters,
                   const LayoutSource& layoutOf);

// The rows of one chapter, in order of play.
std::vector<LevelRow> RowsOf(const Report& report, int chapterId);

}  // namespace report
