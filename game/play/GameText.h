// Fixed titles of the title bar: the settings screen's states 0 to 3 and the
// level list.
#pragma once

#include <array>

struct GameText {
  static constexpr std::array<const char*, 4> SettingStateName = {"Setting", "Theme", "How to play",
                                                                  "Credit"};
  static constexpr const char* LEVELS = "Level";
};
