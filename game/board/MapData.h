// One level layout and its stored form, the layout JSON: one compact object
// {"WinRate":..,"MapId":..,"ViewUnlockPercents":[..],"Positions":[{"x":..,
// "y":..,"z":..,"view":..},..]}. Reading takes members by name; the order of
// Positions fixes every tile's uniqueId and the board's scan order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/MapPosition.h"

struct MapData {
  int WinRate = 90;  // estimated clear rate in percent; new records start at 90
  int MapId = 0;
  std::vector<int> ViewUnlockPercents;  // per step, percent of free pairs dealing takes
  std::vector<MapPosition> Positions;   // slot i becomes the tile with uniqueId i

  template <class V>
  void Fields(V& v) {
    v("WinRate", WinRate);
    v("MapId", MapId);
    v("ViewUnlockPercents", ViewUnlockPercents);
    v("Positions", Positions);
  }

  // Layout JSON
  std::string ToJson() const;
  // The layout in `text`, or nullptr when the text is not a layout (not
  // JSON, a member of the wrong type, Positions not an array); then an
  // error line "Layout is not valid: <why>" is logged and `why` says why.
  static std::shared_ptr<MapData> FromJson(std::string_view text, std::string* why = nullptr);
};
