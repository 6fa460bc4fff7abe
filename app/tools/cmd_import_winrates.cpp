// mahjong-tools import-winrates: sets the layouts' win rates from a table.
//
//   mahjong-tools import-winrates BASE_DIR [--table FILE] [--json]
//
// FILE (default BASE_DIR/Convertdata/winratedata.txt): one line a layout,
// tab-separated, the first cell its level id, the last its win rate in
// percent. Every layout file map_<id>.json (or .txt) of the chapter folders
// BASE_DIR/Convertdata/1_Sunrise ... 10_Waterfall whose id the table names
// gets that WinRate (and its id as MapId), rewritten atomically. The table
// is read whole first: an empty line, a cell that is not a whole number or
// an id given twice changes nothing. Exit 0: done; 1: stopped; 2: bad usage.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/core/Log.h"
#include "engine/serial/Json.h"
#include "game/tools/importers/ExportData.h"

namespace {

const char* kUsage =
    "usage: mahjong-tools import-winrates BASE_DIR [--table FILE] [--json]\n"
    "\n"
    "Sets the win rate of the layouts of the chapter folders BASE_DIR/Convertdata/\n"
    "1_Sunrise ... 10_Waterfall (files map_<id>.json or .txt) from a table, one line a\n"
    "layout, tab-separated: the first cell the level id, the last its win rate in\n"
    "percent, other cells ignored. A layout the table names gets its WinRate (and the\n"
    "id of its file name as MapId) and is rewritten; the others are left alone. The\n"
    "table is read whole first: an empty line, a cell that is not a whole number or an\n"
    "id given twice changes nothing.\n"
    "  --table FILE   the table (default BASE_DIR/Convertdata/winratedata.txt)\n"
    "  --json         one object {changes:[{file,MapId,from,to}]} on stdout\n"
    "Exit 0: done; 1: stopped (the line or file is named); 2: bad usage.\n";

struct Row {
  std::string file;
  int MapId = 0, from = 0, to = 0;
  template <class V>
  void Fields(V& v) {
    v("file", file);
    v("MapId", MapId);
    v("from", from);
    v("to", to);
  }
};

struct Summary {
  std::vector<Row> changes;
  template <class V>
  void Fields(V& v) {
    v("changes", changes);
  }
};

int ImportWinrates(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"table"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("import-winrates", args.error());
  if (args.positional().size() != 1)
    return tools::UsageError("import-winrates", "needs one BASE_DIR (try --help)");
  const std::filesystem::path base = args.positional()[0];
  const std::filesystem::path table =
      args.Value("table").value_or((base / "Convertdata" / "winratedata.txt").string());
  engine::SetLogEcho(false);
  std::vector<ExportData::Change> changes;
  std::string why;
  const bool ok = ExportData::SetWinrate(base, table, changes, why);
  Summary s;
  for (const auto& c : changes) s.changes.push_back({c.file.string(), c.MapId, c.from, c.to});
  if (args.Flag("json"))
    std::printf("%s\n", engine::serial::ToJson(s).c_str());
  else
    for (const auto& c : s.changes)
      std::printf("%s: win rate %d -> %d\n", c.file.c_str(), c.from, c.to);
  if (!ok) {
    std::fprintf(stderr, "mahjong-tools import-winrates: %s\n", why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

MAHJONG_TOOL("import-winrates", "set the chapters' layout win rates from a table", ImportWinrates);
