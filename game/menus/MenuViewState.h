// The screens and popups of the one game scene, by the names their visual
// states carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class MenuViewState {
  ClickToPlay = 0,
  Chapter = 1,
  Level = 2,
  GamePlay = 3,
  Pause = 4,
  End = 5,
  Settings = 6,
  Tutorial = 7
};

enum class PopupState {
  None = 0,
  Exit = 1,
  Message = 2,
  Rating = 3,
  StarRating = 4,
  RewardItem = 5
};

// The enumeration value's name exactly ("GamePlay", "Exit", ...).
std::string ToString(MenuViewState state);
std::string ToString(PopupState state);
// The value of that name, or nothing.
std::optional<MenuViewState> MenuViewStateFromName(std::string_view name);
