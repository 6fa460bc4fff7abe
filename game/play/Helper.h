// Small formatting helpers shared by the HUD, the end screen and the level
// list.
#pragma once

#include <string>

class Helper {
 public:
  // Whole seconds as "MM:SS": minutes and seconds with at least two digits
  // each (75.9 -> "01:15"; minutes above 99 take more digits). Negative or
  // non-finite times show as "00:00".
  static std::string getTimeFormat(float time);
};
