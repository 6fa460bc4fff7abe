// mahjong-tools report: the level-quality report over the shipped chapters
// (or a chapter table and layout folder given on the command line): a
// summary table on stdout, a chart per chapter and a histogram of the win
// rates as PNG files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "app/tools/LayoutFile.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/progress/GameConfig.h"
#include "game/tools/report/LevelReport.h"
#include "game/tools/report/ReportCharts.h"

namespace {

namespace fs = std::filesystem;

// Turns a chapter table and a way to load layouts into one Report, then draws from that single
// result. Arguments are checked first, the table is parsed into chapters, and BuildReport receives
// them with a callback that fetches each layout by id. The PNG files are written before anything
// is printed, so a failed write ends the run with no table or JSON on stdout. The exit code
// depends only on whether the report lists problems.
const char* kUsage =
    "usage: mahjong-tools report [--out DIR] [--chapters TABLE.tsv --layouts DIR] [--json]\n"
    "\n"
    "The level-quality report: for every chapter its levels' tile counts and measured\n"
    "win rates (difficulty = 100 - win rate), whether both rise through the chapter,\n"
    "and every problem found. Writes to DIR (default: report):\n"
    "  chapter_<id>.png  tile count (bars) and win rate (line) by level\n"
    "  winrates.png      histogram of the win rates of all levels\n"
    "  --chapters/--layouts  report on this chapter table and the layouts\n"
    "                 DIR/map_<id>.json instead of the shipped content\n"
    "  --json         the whole report as one object {chapters,levels,problems}\n"
    "Exits 1 when a problem is found.\n";

// The fallback path is returned without testing that it exists, so a missing font can only show
// once a chart is drawn.
std::string FontFile() {
  if (auto f = engine::resources::Find("fonts/DejaVuSans")) return f->string();
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

int ReportCommand(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"out", "chapters", "layouts"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("report", args.error());
  if (!args.positional().empty())
    return tools::UsageError("report", "takes no positional argument (try --help)");
  const auto chaptersFile = args.Value("chapters");
  const auto layoutsDir = args.Value("layouts");
  // Both or neither: a table given alone would be matched with the built-in layouts, and its ids
  // could name different levels there.
  if (chaptersFile.has_value() != layoutsDir.has_value())
    return tools::UsageError("report", "--chapters and --layouts go together");

  std::string table;
  if (chaptersFile) {
    if (!engine::platform::ReadFile(*chaptersFile, table))
      return tools::UsageError("report", "cannot read '" + *chaptersFile + "'");
  } else {
    // A missing resource becomes empty text and takes the same route as a table without chapters,
    // so one check covers both.
    table = engine::resources::LoadText("groupconfig").value_or("");
  }
  const auto chapters = GameConfig::ReadGroups(table);
  if (chapters.empty()) return tools::UsageError("report", "the chapter table lists no chapter");

  // Id 12 is read from DIR/map_12.json, or from the built-in layout "12" when no folder was given.
  // The text in why is dropped here; BuildReport sees only the returned layout.
  const report::Report result = report::BuildReport(chapters, [&](int id) {
    std::string why;
    if (layoutsDir)
      return tools::ReadLayoutFile(
          (fs::path(*layoutsDir) / ("map_" + std::to_string(id) + ".json")).string(), why);
    return tools::ReadBuiltinLayout(std::to_string(id), why);
  });

  const fs::path out = args.Value("out").value_or("report");
  std::error_code ec;
  // The error_code overload doesn't throw, and ec is not read: a folder that could not be made
  // shows up as the first chart failing to save.
  fs::create_directories(out, ec);
  const std::string font = FontFile();
  for (const report::ChapterSummary& chapter : result.chapters) {
    const fs::path file = out / ("chapter_" + std::to_string(chapter.id) + ".png");
    // The first failed save ends the run; charts already written stay in the folder.
    if (!report::ChapterChart(chapter, report::RowsOf(result, chapter.id), font)
             .SavePng(file.string()))
      return tools::UsageError("report", "cannot write " + file.string());
  }
  const fs::path histogram = out / "winrates.png";
  if (!report::WinRateHistogram(result.levels, font).SavePng(histogram.string()))
    return tools::UsageError("report", "cannot write " + histogram.string());
  art::ShutdownText();

  if (args.Flag("json")) {
    std::printf("%s\n", engine::serial::ToJson(result).c_str());
  } else {
    // The header widths add up to those of the row format: tiles is 9 for %4d-%-4d (4+1+4) and win
    // rate 12 for %8d-%-3d (8+1+3). Change both together.
    std::printf("%-3s %-14s %6s %9s %12s %6s  %s\n", "id", "chapter", "levels", "tiles",
                "win rate %", "mean", "curve");
    // The curve column names one failing only, tiles first: a chapter where neither tiles nor
    // difficulty rises reads "tiles fall".
    for (const report::ChapterSummary& c : result.chapters)
      std::printf("%-3d %-14s %6d %4d-%-4d %8d-%-3d %6.1f  %s\n", c.id, c.name.c_str(), c.levels,
                  c.minTiles, c.maxTiles, c.minWinRate, c.maxWinRate, c.meanWinRate,
                  c.tilesRise && c.difficultyRises ? "rises"
                  : c.tilesRise                    ? "difficulty falls"
                                                   : "tiles fall");
    std::printf("%zu levels; charts in %s\n", result.levels.size(), out.string().c_str());
    for (const std::string& p : result.problems) std::printf("problem: %s\n", p.c_str());
  }
  return result.problems.empty() ? 0 : 1;
}

}  // namespace

MAHJONG_TOOL("report", "level-quality report: summary table and charts of the chapters",
             ReportCommand);
