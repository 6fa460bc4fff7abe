// mahjong-tools progress show: prints the player file, every preference key
// the game knows, and the customisation state they make with the built-in
// catalogue (counted levels, unlocked and new tile sets and backgrounds,
// the ones in use), and the statistics (per level and overall), readable
// or as JSON. Reads only: a bad file is reported, never moved or rewritten.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/GameModel.h"
#include "game/progress/PlayerModel.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerStatistics.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Key = PlayerPrefs::Key;
using Model = Norvix::QEL::GameModel;

// Reads the player file, the preference file and the statistics from one data folder and reports
// them as text or JSON. ProgressCommand fixes the folder, then Show loads the three independently,
// so one bad file does not hide the others. FileRead's state word steers the printing, the JSON
// and, through Refused, the exit code. The preference text is checked before anything goes through
// PlayerPrefs, and Customisation runs only when that check found the file good or absent. It
// builds one Json that both output forms use.
const char* kUsage =
    "usage: mahjong-tools progress show [--data-dir D] [--json]\n"
    "\n"
    "Prints the player file (\"playerData\": look and sound, chapter records, level\n"
    "results), every preference key the game uses (with the default of those not\n"
    "set) and the customisation state: levels counted, the tile sets and\n"
    "backgrounds of the built-in catalogue with their unlocked and new flags as the\n"
    "next start rebuilds them, and the ones in use; then the statistics\n"
    "(\"statistics.json\": games played and won, best and average winning time,\n"
    "longest run of wins, over every level and per level). D is the persistent\n"
    "data folder (default: the game's own).\n"
    "  --json  one object {dataDir, playerFile, preferences, customisation,\n"
    "          statistics}\n";

// What a file held: a state word, the reason when it is bad.
struct FileRead {
  std::string state = "none";  // none, unreadable, invalid, ok
  std::string error;
};

// The text of a kept file. False when there is none (state "none") or it
// cannot be read (state "unreadable", with the reason).
bool ReadKept(const fs::path& file, std::string& text, FileRead& read) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // A file that is not there keeps the state "none" with no error text. That is normal before the
  // first run and does not make the command fail.
  if (!fs::exists(status)) return false;
  // Folders and special files are sorted out before reading, which gives a clearer reason than a
  // failed read would.
  if (fs::is_directory(status))
    read.error = "it is a folder, not a file";
  else if (!fs::is_regular_file(status))
    read.error = "it is not a regular file";
  else if (errno = 0; !engine::platform::ReadFile(file, text))
    read.error = errno ? std::strerror(errno) : "read error";
  else
    return true;
  read.state = "unreadable";
  return false;
}

// A kept file that is not what the game wrote: said on stderr as well, and
// the command fails once it has shown what it could.
int Refused(const fs::path& file, const FileRead& read, const char* what) {
  // Answers 1 for "unreadable" and "invalid" and 0 for "none" and "ok", so the result serves
  // directly as an exit code.
  if (read.state == "unreadable")
    std::fprintf(stderr, "mahjong-tools progress: %s cannot be read: %s\n", file.c_str(),
                 read.error.c_str());
  else if (read.state == "invalid")
    std::fprintf(stderr, "mahjong-tools progress: %s is not a valid %s: %s\n", file.c_str(), what,
                 read.error.c_str());
  else
    return 0;
  return 1;
}

// A kept file of records and what was read from it.
template <class Record>
struct RecordFile {
  FileRead read;
  // Holds a value exactly when the state is "ok"; the printing functions test it in place of the
  // state.
  std::optional<Record> record;
};

// `parse(text, error)` answers the record, or nothing with the error set.
template <class Record, class Parse>
RecordFile<Record> ReadRecordFile(const fs::path& file, Parse parse) {
  RecordFile<Record> out;
  std::string text;
  if (!ReadKept(file, text, out.read)) return out;
  out.record = parse(text, out.read.error);
  // The state follows from whether parse gave a record, so parse must return nothing for text it
  // rejects.
  out.read.state = out.record ? "ok" : "invalid";
  return out;
}

using PlayerFile = RecordFile<PlayerModel>;

PlayerFile ReadPlayerFile(const fs::path& file) {
  // The lambda only adapts the call: PlayerModel::FromJson wants a pointer to the error text,
  // while ReadRecordFile hands over a reference.
  return ReadRecordFile<PlayerModel>(file, [](const std::string& text, std::string& error) {
    return PlayerModel::FromJson(text, &error);
  });
}

// The store's values as written ({"ints":{..},"floats":{..},"strings":{..}}),
// checked before the store itself reads the file: the store would move a bad
// one aside.
struct StoredKeys {
  FileRead read;
  // Starts as an empty object, not null, so lookups and loops work the same when there was no
  // file.
  Json values = Json::object();  // name -> value, of every type
};

StoredKeys ReadStoredKeys(const fs::path& file) {
  StoredKeys out;
  std::string text, written;
  if (!ReadKept(file, text, out.read)) return out;
  // The check works on the text alone. Its result goes to written, and the values below are taken
  // from there, not from the raw text.
  if (!engine::Prefs::ParseForCheck(text, &written, &out.read.error)) {
    out.read.state = "invalid";
    return out;
  }
  out.read.state = "ok";
  // The third argument turns exceptions off: a failed parse gives a discarded value, which is
  // tested next and leaves values empty.
  const Json all = Json::parse(written, nullptr, false);
  if (!all.is_discarded())
    for (const char* type : {"ints", "floats", "strings"})
      if (all.contains(type))
        for (const auto& [name, value] : all[type].items()) out.values[name] = value;
  return out;
}

// Members of a prefix family that are set, by their suffix, in stored order.
std::vector<std::string> Members(const StoredKeys& keys, const Key& prefix) {
  std::vector<std::string> out;
  const std::string p = prefix.name;
  for (const auto& [name, value] : keys.values.items()) {
    // A key equal to the prefix has no suffix and is not a member. For a prefix "NEW_TITLE", the
    // key "NEW_TITLE12" gives "12".
    if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) continue;
    const std::string suffix = name.substr(p.size());
    // "NEW_TITLE" also begins other names; an id family takes digits only.
    if (prefix.kind == Key::Kind::IntPerId &&
        suffix.find_first_not_of("0123456789") != std::string::npos)
      continue;
    out.push_back(suffix);
  }
  return out;
}

// Customisation --------------------------------------------------------------------------

template <class Entry>
Json ItemJson(int id, const Entry& entry, const DataLevel* row, int count, bool isRating) {
  Json j;
  j["id"] = id;
  j["unlocked"] = entry.IsUnlocked;
  j["new"] = entry.IsNew;
  j["level"] = row ? Json(row->Level) : Json(nullptr);
  j["levelsLeft"] = row ? Json(row->Level - count) : Json(nullptr);
  if (isRating) j["ratingReward"] = true;
  return j;
}

// The pointer to member lets one search serve tile sets (idTileSet) and backgrounds (idBg). The
// first matching row wins. The result points into catalogue, which must outlive it.
const DataLevel* RowOf(const ThemePreviewAsset& catalogue, int DataLevel::*member, int id) {
  for (const DataLevel& row : catalogue.ListDataLevel)
    if (row.*member == id) return &row;
  return nullptr;
}

// Needs a preference file that is good or absent, because it reads through PlayerPrefs and so
// through the store; Show makes sure of that. The set of map members comes from keys, since
// PlayerPrefs is asked by single key here.
Json Customisation(const StoredKeys& keys) {
  Json c;
  const int count = PlayerPrefs::GetInt(PlayerPrefs::Keys::KEY_LEVEL_UNLOCKED);
  c["levelsCounted"] = count;
  Json maps = Json::array();
  for (const std::string& id : Members(keys, PlayerPrefs::Keys::KEY_MAP)) {
    int map = 0;
    // A map id must convert as a whole. A suffix with other characters stops short of the end, and
    // one too large for int sets ec; both are left out.
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), map);
    if (ec == std::errc() && end == id.data() + id.size() &&
        keys.values.value(PlayerPrefs::Keys::KEY_MAP.For(std::string_view(id)), 0) == 1)
      maps.push_back(map);
  }
  c["mapsCounted"] = maps;
  c["tileSetInUse"] = PlayerPrefs::GetInt(PlayerPrefs::Keys::KEY_TITLE_USING);
  c["backgroundInUse"] = PlayerPrefs::GetInt(PlayerPrefs::Keys::KEY_BG_USING);
  c["customisationTutorialDone"] = PlayerPrefs::GetInt(PlayerPrefs::Keys::LoadSettingTutorial) > 0;

  const auto catalogue = ThemePreviewAsset::LoadBuiltin(false);
  // Tells "no catalogue" apart from "a catalogue with nothing in it". In the first case both lists
  // stay empty, newAndUnlocked stays 0 and ratingReward is absent.
  c["catalogue"] = bool(catalogue);
  Json tileSets = Json::array(), backgrounds = Json::array();
  int newAndUnlocked = 0;
  if (catalogue) {
    // The unlocked and new flags are recomputed from count by the game's own builder, so the
    // report shows the same rules the game applies instead of a copy of them.
    for (const auto& icon :
         Model::BuildListDataIcon(catalogue->tileSetPreview, *catalogue, count)) {
      tileSets.push_back(ItemJson(icon->IdIcon, *icon,
                                  RowOf(*catalogue, &DataLevel::idTileSet, icon->IdIcon), count,
                                  false));
      // Adds 1 only when both flags are set; an item marked new but still locked does not count.
      newAndUnlocked += icon->IsNew && icon->IsUnlocked;
    }
    for (const auto& bg : Model::BuildListDataBg(catalogue->bgPreview, *catalogue, count)) {
      // The background the catalogue names as rating reward is marked, so PrintItems can describe
      // it as that and not by a level.
      backgrounds.push_back(ItemJson(bg->IdBg, *bg, RowOf(*catalogue, &DataLevel::idBg, bg->IdBg),
                                     count, bg->IdBg == catalogue->rewardIdBgRating));
      newAndUnlocked += bg->IsNew && bg->IsUnlocked;
    }
    c["ratingReward"] = {{"id", catalogue->rewardIdBgRating},
                         {"granted", Model::IsBgRewardUnlocked()}};
  }
  c["tileSets"] = tileSets;
  c["backgrounds"] = backgrounds;
  c["newAndUnlocked"] = newAndUnlocked;
  return c;
}

// Statistics ---------------------------------------------------------------------------------

using StatisticsFile = RecordFile<StatisticsRecord>;

StatisticsFile ReadStatistics(const fs::path& file) {
  // FromJson is passed as it stands, since its parameters already fit parse(text, error).
  return ReadRecordFile<StatisticsRecord>(file, StatisticsRecord::FromJson);
}

Json FiguresJson(const GameStatistics& g) {
  // A negative time stands for "no time yet". It becomes null so that a script cannot take it for
  // a real time; the text report shows "-" for the same case.
  auto time = [](float t) { return t < 0 ? Json(nullptr) : Json(t); };
  return {{"played", g.played},
          {"won", g.won},
          {"bestTime", time(g.bestTime)},
          {"averageTime", time(g.AverageTime())},
          {"streak", g.streak},
          {"longestStreak", g.longestStreak}};
}

Json StatisticsJson(const StatisticsFile& f) {
  Json j{{"state", f.read.state}};
  if (!f.read.error.empty()) j["error"] = f.read.error;
  // Without a record a default one is used, so overall and levels are present in the JSON whatever
  // the state; state tells whether the figures came from a file.
  const StatisticsRecord record = f.record.value_or(StatisticsRecord{});
  j["overall"] = FiguresJson(record.overall);
  Json levels = Json::array();
  for (const LevelStatistics& l : record.levels) {
    Json level{{"mapId", l.MapId}};
    // Merges the figures into the level's own object beside mapId, which was set first and so
    // stays in front.
    level.update(FiguresJson(l));
    levels.push_back(level);
  }
  j["levels"] = levels;
  return j;
}

std::string Seconds(float t) {
  // Used for best and average times alike: -1 gives "-", 12.5 gives "12.50 s".
  if (t < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", double(t));
  return buf;
}

void PrintFigures(const std::string& what, const GameStatistics& g) {
  std::printf("  %-12s played %d, won %d, best %s, average %s, longest streak %d (now %d)\n",
              what.c_str(), g.played, g.won, Seconds(g.bestTime).c_str(),
              Seconds(g.AverageTime()).c_str(), g.longestStreak, g.streak);
}

// The heading of a kept file, and what is wrong with it if anything.
void PrintFileHead(const char* title, const fs::path& file, const FileRead& read,
                   const char* whenNone, const char* what) {
  // For the state "ok" the title line is all that is printed, and the caller goes on with the
  // content. In the other states the caller finds no record and stops.
  std::printf("%s %s\n", title, file.string().c_str());
  if (read.state == "none") std::printf("  %s\n", whenNone);
  if (read.state == "unreadable") std::printf("  cannot be read: %s\n", read.error.c_str());
  if (read.state == "invalid") std::printf("  not a valid %s: %s\n", what, read.error.c_str());
}

void PrintStatistics(const fs::path& file, const StatisticsFile& f) {
  PrintFileHead("Statistics", file, f.read, "no game counted yet", "statistics file");
  if (!f.record) return;
  PrintFigures("all levels", f.record->overall);
  for (const LevelStatistics& l : f.record->levels)
    PrintFigures("level " + std::to_string(l.MapId), l);
}

// Output ----------------------------------------------------------------------------------

Json PlayerFileJson(const PlayerFile& f) {
  Json j{{"state", f.read.state}};
  if (!f.read.error.empty()) j["error"] = f.read.error;
  // The record is written out again from the parsed model, so this shows what the game understood,
  // not the file's exact text.
  if (f.record) j["record"] = Json::parse(f.record->ToJson(), nullptr, false);
  return j;
}

void PrintPlayerFile(const fs::path& file, const PlayerFile& f) {
  PrintFileHead("Player file", file, f.read, "none yet (first run)", "player file");
  if (!f.record) return;
  const PlayerModel& m = *f.record;
  std::printf("  music %d (%s), sound effects %s, tile set %d, background %d\n", m.CurrentMusicBG,
              m.isMusicOn ? "on" : "off", m.isAudioOn ? "on" : "off", m.CurrentTileSet,
              m.CurrentBackround);
  std::printf("  chapters: %zu\n", m.ListChapter.size());
  for (const auto& c : m.ListChapter)
    std::printf("    chapter %-6d last level %d%s\n", c->ChapterId, c->lastMapPlayed,
                c->isCompleted ? "  completed" : "");
  std::printf("  levels: %zu (%d unlocked)\n", m.listLevel.size(), m.GetAmountLevelUnlocked());
  for (const auto& l : m.listLevel) {
    // The same negative marker as in the statistics: the level has a result entry but no time.
    if (l->Time < 0)
      std::printf("    level %-6d no time yet   stars %d\n", l->MapId, l->Star);
    else
      std::printf("    level %-6d best %7.2f s  stars %d\n", l->MapId, double(l->Time), l->Star);
  }
}

void PrintKeys(const StoredKeys& keys) {
  // Follows the game's key table, so a stored key the table does not know is not printed here,
  // though --json lists it. A prefix family with no member set prints nothing, while a single key
  // that is not set is shown with its default.
  for (const Key& k : PlayerPrefs::KeyTable()) {
    if (k.isPrefix()) {
      for (const std::string& member : Members(keys, k)) {
        const std::string name = k.For(member);
        std::printf("  %-28s %s\n", name.c_str(), keys.values.at(name).dump().c_str());
      }
    } else if (keys.values.contains(k.name)) {
      std::printf("  %-28s %s\n", k.name, keys.values.at(k.name).dump().c_str());
    } else {
      std::printf("  %-28s (not set: %s)\n", k.name, k.defaultText ? k.defaultText : "-");
    }
  }
}

void PrintItems(const char* kind, const Json& items) {
  for (const Json& i : items) {
    std::string how;
    // The order of the tests matters. The rating reward goes first because it is not earned by
    // level and might have no row; null is tested before the comparison with 0 and before
    // get<int>, which would throw on null.
    if (i.value("ratingReward", false))
      how = "rating reward";
    else if (i["level"].is_null())
      how = "no reward row";
    else if (i["level"] == 0)
      how = "free";
    else
      how = "reward at level " + std::to_string(i["level"].get<int>());
    // The remainder is shown only for a locked item whose level is still ahead: level 10 with 7
    // counted reads "reward at level 10 (3 to go)". The is_number test protects get<int> from
    // null.
    if (!i["unlocked"] && i["levelsLeft"].is_number() && i["levelsLeft"].get<int>() > 0)
      how += " (" + std::to_string(i["levelsLeft"].get<int>()) + " to go)";
    std::printf("    %s %-3d %-8s %-4s %s\n", kind, i["id"].get<int>(),
                i["unlocked"] ? "unlocked" : "locked", i["new"] ? "new" : "", how.c_str());
  }
}

// Works purely from the object Customisation built, so the text and --json cannot disagree. A
// member renamed there must be renamed here too.
void PrintCustomisation(const Json& c) {
  std::printf("Customisation\n");
  std::string maps;
  for (const Json& m : c["mapsCounted"]) {
    maps += ' ';  // appended, not concatenated: g++ 12 -O3 misreads the latter
    maps += m.dump();
  }
  std::printf("  levels counted: %d%s%s\n", c["levelsCounted"].get<int>(),
              maps.empty() ? "" : ", maps", maps.c_str());
  std::printf("  in use: tile set %d, background %d\n", c["tileSetInUse"].get<int>(),
              c["backgroundInUse"].get<int>());
  std::printf("  customisation tutorial: %s\n",
              c["customisationTutorialDone"] ? "done" : "pending");
  if (!c["catalogue"]) {
    std::printf("  no built-in catalogue: unlocks cannot be shown\n");
    // Stops here because the two item lists would print as empty headings and suggest that nothing
    // can be unlocked.
    return;
  }
  std::printf("  tile sets:\n");
  PrintItems("tile set  ", c["tileSets"]);
  std::printf("  backgrounds:\n");
  PrintItems("background", c["backgrounds"]);
  std::printf("  new and unlocked: %d\n", c["newAndUnlocked"].get<int>());
}

int Show(const fs::path& dir, bool json) {
  const fs::path playerPath = dir / "playerData";
  const fs::path prefsPath = dir / engine::Prefs::kFileName;
  const fs::path statisticsPath = dir / "statistics.json";
  const PlayerFile player = ReadPlayerFile(playerPath);
  // Must come before Customisation, since this reads the raw file without involving the store.
  const StoredKeys keys = ReadStoredKeys(prefsPath);
  const StatisticsFile statistics = ReadStatistics(statisticsPath);
  // A bad store is reported alone: reading it through the store would move it.
  const bool storeUsable = keys.read.state == "none" || keys.read.state == "ok";
  // Null stands for "not computed" and appears as such under --json; the text branch below skips
  // PrintCustomisation in that case.
  const Json custom = storeUsable ? Customisation(keys) : Json(nullptr);
  // All three calls are made before max compares them, so every bad file gets its line on stderr;
  // joining them with || would stop at the first.
  const int status = std::max({Refused(playerPath, player.read, "player file"),
                               Refused(prefsPath, keys.read, "preference file"),
                               Refused(statisticsPath, statistics.read, "statistics file")});

  if (json) {
    Json out;
    out["dataDir"] = dir.string();
    out["playerFile"] = PlayerFileJson(player);
    Json prefs{{"state", keys.read.state}};
    if (!keys.read.error.empty()) prefs["error"] = keys.read.error;
    // Holds the stored values only, without the defaults that PrintKeys adds for keys not set.
    prefs["keys"] = keys.values;
    out["preferences"] = prefs;
    out["customisation"] = custom;
    out["statistics"] = StatisticsJson(statistics);
    std::printf("%s\n", out.dump(2).c_str());
    // Returned after the output, so a script still receives the parts that could be read along
    // with exit code 1.
    return status;
  }
  PrintPlayerFile(playerPath, player);
  std::printf("Preference keys %s\n", prefsPath.string().c_str());
  if (!storeUsable) {
    std::printf("  %s: %s\n",
                keys.read.state == "unreadable" ? "cannot be read" : "not a valid preference file",
                keys.read.error.c_str());
  } else {
    PrintKeys(keys);
    PrintCustomisation(custom);
  }
  PrintStatistics(statisticsPath, statistics);
  return status;
}

int ProgressCommand(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"data-dir"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("progress", args.error());
  if (args.positional().size() != 1 || args.positional()[0] != "show")
    return tools::UsageError("progress", "the only action is 'show' (try --help)");
  fs::path dir;
  if (auto d = args.Value("data-dir")) {
    std::error_code ec;
    // A folder given by hand has to exist. Otherwise a typing error would look like a first run,
    // with all three files reported as not there yet.
    if (!fs::is_directory(*d, ec)) return tools::UsageError("progress", "no folder '" + *d + "'");
    dir = *d;
    // Show builds its file paths from dir, but Customisation asks PlayerPrefs without naming a
    // folder. The path is set before Show so that both refer to the same data.
    engine::platform::SetPersistentDataPath(dir);
  } else {
    dir = engine::platform::PersistentDataPath();
  }
  return Show(dir, args.Flag("json"));
}

}  // namespace

MAHJONG_TOOL("progress", "show the player file, the preference keys and the customisation state",
             ProgressCommand);
