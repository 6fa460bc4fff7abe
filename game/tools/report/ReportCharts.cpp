#include "game/tools/report/ReportCharts.h"

#include <algorithm>
#include <cmath>

namespace report {
namespace {

const art::Color kPaper = art::Hex(0xfbfaf6);
const art::Color kInk = art::Hex(0x2b2b2b);
const art::Color kGrid = art::Hex(0xdedbd2);
const art::Color kMuted = art::Hex(0x6f6b63);

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float ValueY(double value, double top) {
  return Lerp(kPlotBottom, kPlotTop, float(std::clamp(value / top, 0.0, 1.0)));
}

// Text placed by its left edge: the rasteriser centres on the ink box, so
// the centre is moved right by half an estimate of the width.
void TextLeft(art::Canvas& c, const std::string& font, const std::string& text, float x, float cy,
              int px, art::Color colour) {
  const float width = float(text.size()) * float(px) * 0.58f;
  c.DrawText(font, text, x + width / 2, cy, px, colour);
}
void TextRight(art::Canvas& c, const std::string& font, const std::string& text, float x, float cy,
               int px, art::Color colour) {
  const float width = float(text.size()) * float(px) * 0.58f;
  c.DrawText(font, text, x - width / 2, cy, px, colour);
}

// Horizontal grid lines labelled on the left, `steps` of them up to `top`.
void Axes(art::Canvas& c, const std::string& font, double top, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float y = Lerp(kPlotBottom, kPlotTop, float(i) / float(steps));
    c.StrokeLine(kPlotLeft, y, kPlotRight, y, i == 0 ? 2.0f : 1.0f, i == 0 ? kInk : kGrid);
    TextRight(c, font, std::to_string(int(std::lround(top * i / steps))), kPlotLeft - 10, y, 14,
              kMuted);
  }
}

}  // namespace

art::Canvas ChapterChart(const ChapterSummary& chapter, const std::vector<LevelRow>& rows,
                         const std::string& font) {
  art::Canvas c(kChartWidth, kChartHeight);
  c.Clear(kPaper);
  c.DrawText(font, "Chapter " + std::to_string(chapter.id) + " " + chapter.name +
                       ": tiles and win rate by level",
             kChartWidth / 2.0f, 30, 22, kInk);
  Axes(c, font, kMaxTiles, 6);
  for (int v = 0; v <= 100; v += 20) {
    const float y = ValueY(v, 100);
    c.StrokeLine(kPlotRight, y, kPlotRight + 5, y, 1, kWinLine);
    TextLeft(c, font, std::to_string(v) + "%", kPlotRight + 10, y, 14, kWinLine);
  }
  TextRight(c, font, "tiles", kPlotLeft - 10, kPlotTop - 22, 14, kTileBar);
  TextLeft(c, font, "win rate", kPlotRight + 10, kPlotTop - 22, 14, kWinLine);
  if (rows.empty()) return c;

  const float slot = (kPlotRight - kPlotLeft) / float(rows.size());
  std::vector<art::Vec> line;
  for (size_t i = 0; i < rows.size(); ++i) {
    const float cx = kPlotLeft + slot * (float(i) + 0.5f);
    const LevelRow& row = rows[i];
    if (row.found) {
      c.FillRect(cx - slot * 0.3f, ValueY(row.tiles, kMaxTiles), cx + slot * 0.3f, kPlotBottom,
                 kTileBar);
      line.push_back({cx, ValueY(row.winRate, 100)});
    }
    c.DrawText(font, std::to_string(row.place), cx, kPlotBottom + 16, 12, kMuted);
  }
  c.DrawText(font, "level", kChartWidth / 2.0f, kPlotBottom + 40, 14, kMuted);
  if (line.size() > 1) c.StrokePolyline(line, 3, kWinLine);
  for (const art::Vec& p : line) c.FillCircle(p.x, p.y, 5, kWinLine);
  return c;
}

int HistogramStart(const std::vector<LevelRow>& rows) {
  int lowest = 100;
  for (const LevelRow& row : rows)
    if (row.found) lowest = std::min(lowest, std::clamp(row.winRate, 0, 100));
  return std::min(lowest / 10 * 10, 90);
}

art::Canvas WinRateHistogram(const std::vector<LevelRow>& rows, const std::string& font) {
  art::Canvas c(kChartWidth, kChartHeight);
  c.Clear(kPaper);
  const int start = HistogramStart(rows);
  // The last bin holds 100 too.
  const int bins = (100 - start) / kHistogramBin;
  std::vector<int> counts(size_t(bins), 0);
  int levels = 0;
  for (const LevelRow& row : rows) {
    if (!row.found) continue;
    ++levels;
    const int bin = std::min((std::clamp(row.winRate, 0, 100) - start) / kHistogramBin, bins - 1);
    ++counts[size_t(bin)];
  }
  c.DrawText(font, "Win rates of all " + std::to_string(levels) + " levels", kChartWidth / 2.0f,
             30, 22, kInk);
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  // A round top for the count axis: the next multiple of 5 (at least 5).
  const int top = (most + 4) / 5 * 5;
  Axes(c, font, top, 5);
  TextRight(c, font, "levels", kPlotLeft - 10, kPlotTop - 22, 14, kTileBar);
  const float slot = (kPlotRight - kPlotLeft) / float(bins);
  for (int b = 0; b < bins; ++b) {
    const float x0 = kPlotLeft + slot * float(b);
    if (counts[size_t(b)] > 0)
      c.FillRect(x0 + 1, ValueY(counts[size_t(b)], top), x0 + slot - 1, kPlotBottom, kTileBar);
  }
  for (int v = start; v <= 100; v += 10) {
    const float x = kPlotLeft + slot * float(v - start) / kHistogramBin;
    c.StrokeLine(x, kPlotBottom, x, kPlotBottom + 6, 1, kInk);
    c.DrawText(font, std::to_string(v) + "%", x, kPlotBottom + 20, 14, kMuted);
  }
  c.DrawText(font, "win rate of the random-pair player (1000 games a level)", kChartWidth / 2.0f,
             kPlotBottom + 46, 14, kMuted);
  return c;
}

}  // namespace report
