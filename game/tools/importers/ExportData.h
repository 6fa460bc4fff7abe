// Exports over the ten chapter folders "1_Sunrise" ... "10_Waterfall" below
// <base>/Convertdata, each holding layout files map_<id>.json (or .txt):
// a summary table of every layout (id, size, tile count, win rate) in
// <base>/Data.txt, and the layouts' win rates set from a table
// (<base>/Convertdata/winratedata.txt unless told). Developer commands of
// the tools scene and `mahjong-tools export-winrates` / `import-winrates`.
//
// Win-rate table: one line a layout, cells separated by tabs, the first
// cell the level id and the last its win rate in percent (other cells are
// ignored). It is read whole before any layout changes: an empty line, a
// cell that is not a whole number or an id given twice changes nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/board/MapData.h"

class ExportData : public engine::Component {
 public:
  static inline const std::vector<std::string> lstFolder = {
      "1_Sunrise",      "2_Nightlife", "3_Mysterious",  "4_Ocean",     "5_Architecture",
      "6_Nature",       "7_Industry",  "8_Imagination", "9_Symmetry", "10_Waterfall"};
  static inline const char* kHeader = "ID\tWidth\tHeight\tAmount\tWinrate\n";

  struct ExportItem {
    int MapId = 0, winrate = 0, totalTile = 0, width = 0, height = 0;
    friend bool operator==(const ExportItem&, const ExportItem&) = default;
  };
  // One layout file that SetWinrate rewrote.
  struct Change {
    std::filesystem::path file;
    int MapId = 0, from = 0, to = 0;
  };

  std::filesystem::path baseFolder;  // holds Convertdata/ and Data.txt
  std::string problem;               // why the last command stopped, if it did

  // Developer commands
  void Export();
  void SetWinrate();

  // The same for the command line: false, with `why`, when stopped.
  static bool Export(const std::filesystem::path& base, std::vector<ExportItem>& rows,
                     std::string& why);
  static bool SetWinrate(const std::filesystem::path& base, const std::filesystem::path& table,
                         std::vector<Change>& changes, std::string& why);

  // Pieces
  static ExportItem ItemOf(const MapData& map);
  static std::string SummaryText(std::vector<ExportItem> rows);  // sorted by id, header first
  static bool ReadWinrateTable(std::string_view text, std::map<int, int>& rates, std::string& why);
  // The layout files of a chapter folder, by name; false when it is missing.
  static bool LayoutFiles(const std::filesystem::path& folder,
                          std::vector<std::filesystem::path>& files);

 private:
  template <class Use>
  static bool ForEachLayout(const std::filesystem::path& base, std::string& why, Use&& use);
};
