// mahjong-tools resort: puts each chapter's narrower layouts first.
//
//   mahjong-tools resort CHAPTER_DIR... [--json]
//   mahjong-tools resort LAYOUT_DIR --chapters TABLE [--json]
//
// A chapter's places are its ids: in the first form the ids of the
// map_<id>.json files of its folder, ascending; in the second the columns
// of a chapter table over one folder of layouts. The layouts are sorted by
// width (largest x minus smallest x), then tile count, equal keys keeping
// their order, and the k-th is written under the k-th place's id. Every
// layout is read before any is written, so an unreadable one changes
// nothing. Exit 0 when done, 1 when a layout could not be read or written,
// 2 on bad arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "app/tools/LayoutFile.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/board/GameModel.h"
#include "game/progress/GameConfig.h"
#include "game/tools/importers/Reader.h"

namespace {

namespace fs = std::filesystem;

const char* kUsage =
    "usage: mahjong-tools resort CHAPTER_DIR... [--json]\n"
    "       mahjong-tools resort LAYOUT_DIR --chapters TABLE [--json]\n"
    "\n"
    "Re-sorts each chapter's layouts so that its k-th level is its k-th narrowest:\n"
    "sorted by width (largest x minus smallest x), then by tile count, equal layouts\n"
    "keeping their order; each layout keeps its slots and steps and takes the id of\n"
    "its new place. The files are rewritten in place (map_<id>.json, atomically).\n"
    "  CHAPTER_DIR       one chapter a folder; its places are the ids of its\n"
    "                    map_<id>.json files in ascending order\n"
    "  --chapters TABLE  the chapter table (tab-separated, names on the first line,\n"
    "                    map ids below, one chapter a column): the places are each\n"
    "                    chapter's ids in order of play, the layouts in LAYOUT_DIR\n"
    "  --json            one object {chapters:[{name,places,widths}]} on stdout\n";

struct Chapter {
  std::string name;
  fs::path folder;
  std::vector<int> places;
  std::vector<int> widths;  // getcount of the layout now at each place
  std::vector<std::shared_ptr<MapData>> layouts;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("places", places);
    v("widths", widths);
  }
};

struct Summary {
  std::vector<Chapter> chapters;
  template <class V>
  void Fields(V& v) {
    v("chapters", chapters);
  }
};

int Resort(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"chapters"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("resort", args.error());
  if (args.positional().empty())
    return tools::UsageError("resort", "needs at least one folder (try --help)");
  std::error_code ec;
  for (const auto& dir : args.positional())
    if (!fs::is_directory(dir, ec)) return tools::UsageError("resort", "no folder '" + dir + "'");

  Summary summary;
  if (auto table = args.Value("chapters")) {
    if (args.positional().size() != 1)
      return tools::UsageError("resort", "--chapters goes with one LAYOUT_DIR");
    std::string text;
    if (!engine::platform::ReadFile(*table, text))
      return tools::UsageError("resort", "cannot read '" + *table + "'");
    const auto groups = GameConfig::ReadGroups(text);
    if (groups.empty()) return tools::UsageError("resort", "the chapter table lists no chapter");
    for (const auto& g : groups)
      summary.chapters.push_back({g->GroupName, args.positional()[0], g->lstMaps, {}, {}});
  } else {
    for (const auto& dir : args.positional())
      summary.chapters.push_back({fs::path(dir).filename().string(), dir, tools::LayoutIdsIn(dir), {}, {}});
  }

  for (auto& chapter : summary.chapters) {
    for (int id : chapter.places) {
      std::string why;
      auto map = tools::ReadLayoutFile(
          (chapter.folder / ("map_" + std::to_string(id) + ".json")).string(), why);
      if (!map) {
        std::fprintf(stderr, "mahjong-tools resort: chapter %s: %s; nothing written\n",
                     chapter.name.c_str(), why.c_str());
        return 1;
      }
      chapter.layouts.push_back(map);
    }
  }
  for (auto& chapter : summary.chapters) {
    GameModel::SetLayoutsDir(chapter.folder);
    GameModel model;
    for (const auto& map : importers::SortChapter(chapter.layouts, chapter.places)) {
      if (!model.SaveData(map->MapId, map->ToJson())) {
        std::fprintf(stderr, "mahjong-tools resort: cannot write %s\n",
                     model.GetMapPath(map->MapId).c_str());
        return 1;
      }
      chapter.widths.push_back(importers::getcount(*map));
    }
    if (!args.Flag("json")) {
      std::printf("%s:", chapter.name.c_str());
      for (size_t k = 0; k < chapter.places.size(); ++k)
        std::printf(" %d(w%d)", chapter.places[k], chapter.widths[k]);
      std::printf("\n");
    }
  }
  if (args.Flag("json")) std::printf("%s\n", engine::serial::ToJson(summary).c_str());
  return 0;
}

}  // namespace

MAHJONG_TOOL("resort", "re-sort each chapter's layouts, narrower ones first", Resort);
