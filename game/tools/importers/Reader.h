// The layout importers: layouts of a foreign character-grid format turned
// into our layout JSON, and the chapters' re-sort that puts the narrower
// layouts first. The pure readers here serve both the tools scene's
// developer commands (the Reader component) and `mahjong-tools import` /
// `resort`; every layout is written through the level play model's save.
//
// Character-grid file: UTF-8 text read as UTF-16 characters (bytes that do
// not decode become U+FFFD). Character 0 holds the grid width W and
// character 4 the height H, as character codes; characters 0 to W - 1 are
// the header. From position W on come layers of H rows of W cells, one
// character a cell, until the text ends (a last, short layer counts as far
// as it goes). A cell holding the empty character (U+FFFD unless told
// otherwise) is empty; any other character is the top-left unit of a tile,
// whose other three units (the next cell, the two cells below) are skipped
// whatever they hold. Cells are half-tile units: the tile at column c, row
// r of layer l is the slot (c, r, l, step 0).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/board/MapData.h"

namespace importers {

// UTF-8 as the grid files are read: a leading byte-order mark dropped, each
// ill-formed sequence (its longest valid start) one U+FFFD, characters
// beyond U+FFFF as two surrogate units.
std::u16string DecodeUtf8(std::string_view bytes);

// The layout in a character-grid text, slots in reading order, no step
// percentages, win rate 90; nullptr with `why` when the text has no usable
// header (shorter than 5 characters, width or height 0) or holds no tile.
std::shared_ptr<MapData> ReadGrid(std::u16string_view text, int mapId, char16_t emptyCell,
                                  std::string& why);

// The re-sort key: largest x minus smallest x over the slots (the width in
// half-tile units minus 2).
int getcount(const MapData& map);

// A chapter's layouts re-sorted, narrower first, then fewer slots, equal
// keys keeping their order; the k-th sorted layout takes the id
// places[k]. Every place is re-sorted, however many there are.
std::vector<std::shared_ptr<MapData>> SortChapter(std::vector<std::shared_ptr<MapData>> layouts,
                                                  const std::vector<int>& places);

}  // namespace importers

// The tools scene's importer: developer commands that read the folders
// "otherGameData1" to "otherGameData3" under `baseFolder` and re-sort the
// shipped chapters. Ids of an import start at 10000 every time.
class Reader : public engine::Component {
 public:
  static constexpr int FIRST_ID = 10000;
  int charSet = 0xFFFD;             // the character of an empty cell
  std::filesystem::path baseFolder;  // where the otherGameData folders are
  bool running() const { return task_.IsRunning(); }

  // Developer commands
  void ConverData();  // starts `read`: one file a frame tick
  void SortMap();     // re-sorts and saves every chapter's layouts

  // Converts one grid text and saves it under mapId; false when the text is
  // not a grid layout (logged) or the save failed.
  bool Convert(const std::u16string& str, int mapId);

 private:
  engine::Task read();
  engine::TaskHandle task_;
};
