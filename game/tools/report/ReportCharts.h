// The quality report's pictures, drawn with our own rasteriser
// (assets/generators/Raster.h): per chapter, tile count (bars, left axis)
// and win rate (line, right axis) by level; over all levels, a histogram
// of the win rates in 2-point bins.
#pragma once

#include <string>
#include <vector>

#include "assets/generators/Raster.h"
#include "game/tools/report/LevelReport.h"

namespace report {

inline constexpr int kChartWidth = 960;
inline constexpr int kChartHeight = 540;
// The plot box of both charts, in pixels: values map linearly into it.
inline constexpr float kPlotLeft = 80, kPlotTop = 70, kPlotRight = 880, kPlotBottom = 470;
inline constexpr int kHistogramBin = 2;  // percentage points a bar

inline const art::Color kTileBar = art::Hex(0x3f8f6f);
inline const art::Color kWinLine = art::Hex(0xd9622b);

// `font` is a TrueType file; without one the charts have no labels.
art::Canvas ChapterChart(const ChapterSummary& chapter, const std::vector<LevelRow>& rows,
                         const std::string& font);
art::Canvas WinRateHistogram(const std::vector<LevelRow>& rows, const std::string& font);

// The histogram's first bin starts here: the lowest win rate, rounded down
// to a multiple of ten.
int HistogramStart(const std::vector<LevelRow>& rows);

}  // namespace report
