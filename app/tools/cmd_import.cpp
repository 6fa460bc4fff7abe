// mahjong-tools import: character-grid layout files to layout JSON.
//
//   mahjong-tools import GRID_FILE... --out DIR [--first-id N] [--empty C] [--json]
//
// The k-th file given (from 0) becomes DIR/map_<N + k>.json (N = 10000
// unless told), written atomically; a file that is not a grid is reported
// and skipped but keeps its id, so ids never depend on which files failed.
// The grid format is described in game/tools/importers/Reader.h and in the
// usage text below. Exit 0 when every file was imported, 1 when some were
// skipped, 2 on bad arguments.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/board/GameBroad.h"
#include "game/board/GameModel.h"
#include "game/tools/editor/ToolControl.h"
#include "game/tools/importers/Reader.h"

namespace {

namespace fs = std::filesystem;

// Reads grid files into MapData objects, saves them through GameModel and gathers one report row
// per input. Import settles the arguments first, so a usage error ends the run before a layout is
// written. Inside the loop a null map means failure and why holds the reason, which sends the file
// to the skipped list. Otherwise the layout is already on disk when Warnings looks at it, so a
// warning never holds it back. The exit code comes from whether the skipped list is empty.
const char* kUsage =
    "usage: mahjong-tools import GRID_FILE... --out DIR [--first-id N] [--empty C] [--json]\n"
    "\n"
    "Converts character-grid layout files into layout JSON: the k-th file given\n"
    "(counting from 0) becomes DIR/map_<N+k>.json, its slots in reading order, step 0,\n"
    "no step percentages, win rate 90. A file that is not a grid is reported and\n"
    "skipped; it keeps its id. Layouts with an odd tile count, raised tiles that are\n"
    "not fully supported or tiles overlapping on one layer are written, with a warning.\n"
    "\n"
    "Grid format: the file is UTF-8 text, read as UTF-16 characters (bytes that do not\n"
    "decode read as U+FFFD). Character 0 is the grid width W and character 4 the height\n"
    "H, as character codes; characters 0 to W-1 are the header. From character W on\n"
    "come layers, bottom first, each H rows of W cells, one character a cell, until the\n"
    "text ends (a last short layer counts as far as it goes). A cell holding the empty\n"
    "character is empty; any other character is the top-left unit of a tile covering\n"
    "that cell, the next one and the two below them, and those three cells are skipped\n"
    "whatever they hold. Cells are half-tile units: the tile at column c, row r of layer\n"
    "l is the slot x=c, y=r, z=l. Exit 0: all imported; 1: some skipped; 2: bad usage.\n"
    "  --out DIR       folder of the layout files (created when missing)\n"
    "  --first-id N    id of the first file (default 10000)\n"
    "  --empty C       the empty cell's character: one character, or U+XXXX\n"
    "                  (default U+FFFD, which every undecodable byte reads as)\n"
    "  --json          one object {layouts:[{file,mapId,tiles,layers,warnings}],\n"
    "                  skipped:[{file,why}]} on stdout\n";

// The strings given to v are the member names of the --json output that the usage text promises,
// so renaming one changes what scripts read. Import fills this struct by position, which makes the
// field order matter too.
struct Imported {
  std::string file;
  int mapId = 0;
  int tiles = 0;
  int layers = 0;
  std::vector<std::string> warnings;
  template <class V>
  void Fields(V& v) {
    v("file", file);
    v("mapId", mapId);
    v("tiles", tiles);
    v("layers", layers);
    v("warnings", warnings);
  }
};

struct Skipped {
  std::string file;
  std::string why;
  template <class V>
  void Fields(V& v) {
    v("file", file);
    v("why", why);
  }
};

struct Summary {
  std::vector<Imported> layouts;
  std::vector<Skipped> skipped;
  template <class V>
  void Fields(V& v) {
    v("layouts", layouts);
    v("skipped", skipped);
  }
};

// One character (as UTF-8) or U+XXXX, as a UTF-16 unit.
bool ParseEmptyCell(const std::string& text, char16_t& out) {
  // The size test leaves a bare "U+" to the decoding below, where it makes two characters and is
  // refused. A lone "U" or "+" also goes there and is accepted as an ordinary character.
  if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
    size_t used = 0;
    unsigned long v = 0;
    try {
      // stoul throws when there is no hex digit to read or the number does not fit; both count as
      // a bad argument here.
      v = std::stoul(text.substr(2), &used, 16);
    } catch (...) {
      return false;
    }
    // stoul stops quietly at the first non-hex character, so used must cover the whole rest:
    // "U+41" uses 2 of 2 and gives 'A', while "U+4G" uses 1 of 2 and fails. The upper limit is
    // what one UTF-16 unit can hold.
    if (used != text.size() - 2 || v > 0xFFFF) return false;
    out = char16_t(v);
    return true;
  }
  // One visible character is not enough, it must be one UTF-16 unit: a character above U+FFFF
  // decodes to a surrogate pair of size 2 and is refused, as is the empty text.
  const std::u16string decoded = importers::DecodeUtf8(text);
  if (decoded.size() != 1) return false;
  out = decoded[0];
  return true;
}

// These findings are advice for whoever made the grid. Import prints and records them, but they
// change neither the exit code nor the file.
std::vector<std::string> Warnings(const MapData& map) {
  std::vector<std::string> warnings;
  if (map.Positions.size() % 2 != 0)
    warnings.push_back(std::to_string(map.Positions.size()) + " tiles: a level needs an even count");
  if (const auto unsupported = ToolControl::CheckMapError(GameBroad::Processor(map.Positions));
      !unsupported.empty())
    warnings.push_back(std::to_string(unsupported.size()) + " raised tiles not fully supported");
  if (const auto overlaps = ToolControl::Overlaps(map.Positions); !overlaps.empty())
    warnings.push_back(std::to_string(overlaps.size()) + " pairs of tiles overlap on a layer");
  return warnings;
}

int Import(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"out", "first-id", "empty"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("import", args.error());
  if (args.positional().empty())
    return tools::UsageError("import", "needs at least one GRID_FILE (try --help)");
  const auto out = args.Value("out");
  if (!out) return tools::UsageError("import", "needs --out DIR");
  const int64_t firstId = args.Int("first-id", 0, INT32_MAX).value_or(Reader::FIRST_ID);
  // ok() is asked again because the number behind --first-id is first read just above, after the
  // earlier check.
  if (!args.ok()) return tools::UsageError("import", args.error());
  // Computed in 64 bits so that the sum itself cannot wrap. With --first-id 2147483647 one file
  // still fits, while two would need 2147483648 and the run is refused before anything is written.
  if (firstId + int64_t(args.positional().size()) - 1 > INT32_MAX)
    return tools::UsageError("import", "the ids would pass " + std::to_string(INT32_MAX));
  char16_t empty = 0xFFFD;
  if (auto e = args.Value("empty"); e && !ParseEmptyCell(*e, empty))
    return tools::UsageError("import", "--empty takes one character or U+XXXX, not '" + *e + "'");
  std::error_code ec;
  fs::create_directories(*out, ec);
  // create_directories answers false for a folder that already exists, so the outcome is judged by
  // looking at the path afterwards.
  if (!fs::is_directory(*out, ec))
    return tools::UsageError("import", "cannot make the folder '" + *out + "'");

  // Comes before the loop because SaveData and GetMapPath are given just an id; the target folder
  // reaches them through this setting.
  GameModel::SetLayoutsDir(*out);
  GameModel model;
  Summary summary;
  tools::Progress progress("import", int64_t(args.positional().size()));
  for (size_t k = 0; k < args.positional().size(); ++k) {
    const std::string& file = args.positional()[k];
    // The id follows the position on the command line, not the count of successes: with N = 10000
    // and the second of three files skipped, the third is still 10002.
    const int id = int(firstId + int64_t(k));
    std::string bytes, why;
    std::shared_ptr<MapData> map;
    if (!fs::is_regular_file(file, ec) || !engine::platform::ReadFile(file, bytes))
      why = "cannot read the file";
    else
      map = importers::ReadGrid(importers::DecodeUtf8(bytes), id, empty, why);
    // A failed save clears the map, so the one test below handles unreadable, malformed and
    // unwritable files alike.
    if (map && !model.SaveData(id, map->ToJson())) {
      why = "cannot write " + model.GetMapPath(id);
      map = nullptr;
    }
    if (!map) {
      std::fprintf(stderr, "mahjong-tools import: %s: %s; skipped\n", file.c_str(), why.c_str());
      summary.skipped.push_back({file, why});
    } else {
      Imported row{file, id, int(map->Positions.size()), 0, Warnings(*map)};
      // Counts up to the highest z, not the distinct ones: tiles at z 0 and z 2 give 3 layers.
      // With no tiles the initial 0 stays.
      for (const auto& p : map->Positions) row.layers = std::max(row.layers, p.z + 1);
      for (const auto& w : row.warnings)
        std::fprintf(stderr, "mahjong-tools import: %s: warning: %s\n", file.c_str(), w.c_str());
      // With --json, stdout carries the closing object alone so that it can be parsed; warnings
      // and skips go to stderr in both modes.
      if (!args.Flag("json"))
        std::printf("%s -> %s (%d tiles, %d layers)\n", file.c_str(), model.GetMapPath(id).c_str(),
                    row.tiles, row.layers);
      summary.layouts.push_back(std::move(row));
    }
    progress.Set(int64_t(k + 1));
  }
  progress.Finish();
  if (args.Flag("json")) std::printf("%s\n", engine::serial::ToJson(summary).c_str());
  return summary.skipped.empty() ? 0 : 1;
}

}  // namespace

MAHJONG_TOOL("import", "convert character-grid layout files into layout JSON", Import);
