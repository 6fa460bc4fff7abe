/*
 * Walks the chapter folders in their listed order, reads each layout file, and either sums the
 * layouts up in one table or rewrites their win rates. Both jobs run through ForEachLayout, which
 * hands each parsed layout to a callback and stops at the first failure with the reason in `why`.
 * The table is written after the whole walk, whereas win rates are written file by file during it,
 * so a stop midway leaves the earlier layouts rewritten. The commands without arguments call the
 * static versions with baseFolder and log the reason.
 */
#include "game/tools/importers/ExportData.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// The number must fill the whole text. For "12a" the answer is false although `out` already holds
// 12, so callers may use `out` only after true.
bool WholeNumber(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The level id in a file name "map_<id>.json" (or .txt).
bool IdOfFile(const fs::path& file, int& id) {
  // stem() drops the extension, so "map_12.json" becomes "map_12" and the text after its
  // four-character prefix, "12", is the id.
  const std::string name = file.stem().string();
  return name.rfind("map_", 0) == 0 && WholeNumber(std::string_view(name).substr(4), id);
}

std::shared_ptr<MapData> ReadLayout(const fs::path& file, std::string& why) {
  std::string text, error;
  std::shared_ptr<MapData> map;
  if (engine::platform::ReadFile(file, text)) map = MapData::FromJson(text, &error);
  // `error` stays empty when the file itself could not be read; the reason then names just the
  // path.
  if (!map) why = "cannot read the layout " + file.string() + (error.empty() ? "" : ": " + error);
  return map;
}

}  // namespace

// Files are added to what `files` already holds. A folder that exists but has no layouts still
// gives true.
bool ExportData::LayoutFiles(const fs::path& folder, std::vector<fs::path>& files) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (it->is_regular_file(ec) && p.filename().string().rfind("map_", 0) == 0 &&
        (p.extension() == ".json" || p.extension() == ".txt"))
      files.push_back(p);
  }
  // Directory iteration has no fixed order, so sorting makes the walk repeatable. It is text
  // order: map_10.json comes before map_2.json.
  std::sort(files.begin(), files.end());
  return true;
}

ExportData::ExportItem ExportData::ItemOf(const MapData& map) {
  int maxX = -999, minX = 999, maxY = -999, minY = 999;
  for (const auto& p : map.Positions) {
    maxX = std::max(maxX, p.x);
    minX = std::min(minX, p.x);
    maxY = std::max(maxY, p.y);
    minY = std::min(minY, p.y);
  }
  // Positions count half tiles and a tile is two wide, so columns 0 to 6 give 6 / 2 + 1 = 4 tiles.
  // An odd span is rounded down: 0 to 7 also gives 4.
  return {map.MapId, map.WinRate, int(map.Positions.size()), (maxX - minX) / 2 + 1,
          (maxY - minY) / 2 + 1};
}

std::string ExportData::SummaryText(std::vector<ExportItem> rows) {
  // The rows came in by value, so the caller's list keeps its folder order. Rows with the same id
  // stay in the order they were read.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ExportItem& a, const ExportItem& b) { return a.MapId < b.MapId; });
  std::string text = kHeader;
  for (const auto& r : rows)
    text += std::to_string(r.MapId) + "\t" + std::to_string(r.width) + "\t" +
            std::to_string(r.height) + "\t" + std::to_string(r.totalTile) + "\t" +
            std::to_string(r.winrate) + "\n";
  return text;
}

// Every layout of the chapter folders in order, read; stops at the first
// missing folder, unreadable layout or `use` answering false.
template <class Use>
bool ExportData::ForEachLayout(const fs::path& base, std::string& why, Use&& use) {
  for (const std::string& name : lstFolder) {
    std::vector<fs::path> files;
    const fs::path folder = base / "Convertdata" / name;
    if (!LayoutFiles(folder, files)) {
      why = "no chapter folder " + folder.string();
      return false;
    }
    for (const auto& file : files) {
      // The layout is a fresh object for each file; what `use` changes in it is lost unless `use`
      // writes it out.
      auto map = ReadLayout(file, why);
      if (!map || !use(file, *map)) return false;
    }
  }
  return true;
}

// Rows are appended, and after a failed walk they hold the layouts read before it. Data.txt is
// touched only once every layout has been read, so such a failure leaves the earlier table in
// place.
bool ExportData::Export(const fs::path& base, std::vector<ExportItem>& rows, std::string& why) {
  const bool read = ForEachLayout(base, why, [&rows](const fs::path&, const MapData& map) {
    rows.push_back(ItemOf(map));
    return true;
  });
  if (!read) return false;
  const fs::path out = base / "Data.txt";
  if (!engine::platform::WriteFileAtomic(out, SummaryText(rows))) {
    why = "cannot write " + out.string();
    return false;
  }
  return true;
}

bool ExportData::ReadWinrateTable(std::string_view text, std::map<int, int>& rates,
                                  std::string& why) {
  size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    // Without a further newline find gives npos, which min turns into the text's end, so the last
    // line needs no newline. A final newline adds no empty line either: start then equals
    // text.size() and the loop ends.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string row = engine::text::Trim(text.substr(start, end - start));
    start = end + 1;
    const std::string at = "line " + std::to_string(line) + ": ";
    if (row.empty()) {
      why = at + "an empty line";
      return false;
    }
    // The outer cells count: "12", "Lake", "85" between tabs gives id 12 and rate 85.
    const size_t firstTab = row.find('\t'), lastTab = row.rfind('\t');
    const std::string first = engine::text::Trim(row.substr(0, firstTab));
    const std::string last =
        engine::text::Trim(lastTab == std::string::npos ? row : row.substr(lastTab + 1));
    int id = 0, rate = 0;
    if (!WholeNumber(first, id) || !WholeNumber(last, rate)) {
      why = at + "'" + row + "' is not an id and a win rate";
      return false;
    }
    // emplace does not overwrite, so a second entry for an id is noticed here.
    if (!rates.emplace(id, rate).second) {
      why = at + "level " + first + " is given twice";
      return false;
    }
  }
  return true;
}

bool ExportData::SetWinrate(const fs::path& base, const fs::path& table,
                            std::vector<Change>& changes, std::string& why) {
  std::string text;
  if (!engine::platform::ReadFile(table, text)) {
    why = "cannot read the win-rate table " + table.string();
    return false;
  }
  std::map<int, int> rates;
  if (!ReadWinrateTable(text, rates, why)) {
    why = table.filename().string() + " " + why + "; no layout changed";
    return false;
  }
  return ForEachLayout(base, why, [&](const fs::path& file, MapData& map) {
    int id = 0;
    if (!IdOfFile(file, id)) {
      why = "no level id in the name " + file.string();
      return false;
    }
    engine::Log(file.filename().string());
    // The id in the file name wins over the one in the JSON, but it reaches the file only if the
    // table has a rate for this level.
    map.MapId = id;
    const auto it = rates.find(id);
    // A level the table does not name is left unwritten, and the walk goes on.
    if (it == rates.end()) return true;
    engine::Log(std::to_string(id) + " set winrate from " + std::to_string(map.WinRate) + " to " +
                std::to_string(it->second));
    // The entry takes the old rate from the map, so it has to be made before WinRate is
    // overwritten.
    changes.push_back({file, id, map.WinRate, it->second});
    map.WinRate = it->second;
    if (!engine::platform::WriteFileAtomic(file, map.ToJson())) {
      why = "cannot write " + file.string();
      return false;
    }
    return true;
  });
}

void ExportData::Export() {
  std::vector<ExportItem> rows;
  // Cleared first, so that `problem` is empty after a command that succeeds.
  problem.clear();
  if (!Export(baseFolder, rows, problem)) engine::LogError(problem);
}

void ExportData::SetWinrate() {
  std::vector<Change> changes;
  problem.clear();
  if (!SetWinrate(baseFolder, baseFolder / "Convertdata" / "winratedata.txt", changes, problem))
    engine::LogError(problem);
}
