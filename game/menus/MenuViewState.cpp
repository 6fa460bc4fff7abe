#include "game/menus/MenuViewState.h"

#include <array>

namespace {
constexpr std::array<const char*, 8> kViewNames = {
    "ClickToPlay", "Chapter", "Level", "GamePlay", "Pause", "End", "Settings", "Tutorial"};
constexpr std::array<const char*, 6> kPopupNames = {"None",   "Exit",       "Message",
                                                    "Rating", "StarRating", "RewardItem"};
}  // namespace

std::string ToString(MenuViewState state) {
  const auto i = static_cast<size_t>(state);
  return i < kViewNames.size() ? kViewNames[i] : "Unknown";
}

std::string ToString(PopupState state) {
  const auto i = static_cast<size_t>(state);
  return i < kPopupNames.size() ? kPopupNames[i] : "Unknown";
}

std::optional<MenuViewState> MenuViewStateFromName(std::string_view name) {
  for (size_t i = 0; i < kViewNames.size(); ++i)
    if (name == kViewNames[i]) return static_cast<MenuViewState>(i);
  return std::nullopt;
}
