// mahjong-tools export-winrates: the summary table of every layout of the
// ten chapter folders.
//
//   mahjong-tools export-winrates BASE_DIR [--json]
//
// Reads BASE_DIR/Convertdata/<chapter>/map_<id>.json (or .txt) for the
// chapters "1_Sunrise" ... "10_Waterfall" and writes BASE_DIR/Data.txt:
// the line "ID\tWidth\tHeight\tAmount\tWinrate", then one line a layout,
// by id. A missing chapter folder or an unreadable layout writes nothing.
// Exit 0: written; 1: stopped; 2: bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/core/Log.h"
#include "engine/serial/Json.h"
#include "game/tools/importers/ExportData.h"

namespace {

const char* kUsage =
    "usage: mahjong-tools export-winrates BASE_DIR [--json]\n"
    "\n"
    "Writes BASE_DIR/Data.txt, the summary of every layout of the chapter folders\n"
    "BASE_DIR/Convertdata/1_Sunrise ... 10_Waterfall (files map_<id>.json or .txt):\n"
    "the line \"ID<tab>Width<tab>Height<tab>Amount<tab>Winrate\", then one line a layout,\n"
    "sorted by id (width and height in tiles, Amount its tile count). A missing chapter\n"
    "folder or an unreadable layout stops the export; nothing is written then.\n"
    "  --json   one object {rows:[{MapId,width,height,totalTile,winrate}]} on stdout\n"
    "Exit 0: written; 1: stopped; 2: bad usage.\n";

struct Row {
  ExportData::ExportItem item;
  template <class V>
  void Fields(V& v) {
    v("MapId", item.MapId);
    v("width", item.width);
    v("height", item.height);
    v("totalTile", item.totalTile);
    v("winrate", item.winrate);
  }
};

struct Summary {
  std::vector<Row> rows;
  template <class V>
  void Fields(V& v) {
    v("rows", rows);
  }
};

int ExportWinrates(const std::vector<std::string>& argv) {
  tools::Args args(argv, {}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("export-winrates", args.error());
  if (args.positional().size() != 1)
    return tools::UsageError("export-winrates", "needs one BASE_DIR (try --help)");
  engine::SetLogEcho(false);
  std::vector<ExportData::ExportItem> items;
  std::string why;
  if (!ExportData::Export(args.positional()[0], items, why)) {
    std::fprintf(stderr, "mahjong-tools export-winrates: %s; nothing written\n", why.c_str());
    return 1;
  }
  if (args.Flag("json")) {
    Summary s;
    for (const auto& i : items) s.rows.push_back({i});
    std::printf("%s\n", engine::serial::ToJson(s).c_str());
  } else {
    std::printf("%zu layouts in %s/Data.txt\n", items.size(), args.positional()[0].c_str());
  }
  return 0;
}

}  // namespace

MAHJONG_TOOL("export-winrates", "write the summary table (id, size, tiles, win rate) of the chapters",
             ExportWinrates);
