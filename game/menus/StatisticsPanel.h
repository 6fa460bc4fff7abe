// The statistics panel of the level list: games played and won, best and
// average time and the longest run of wins, over every level and for the
// level last played in the chapter shown. Opened by the list's chart
// button, closed by its own button.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class StatisticsPanel : public engine::Component {
 public:
  static constexpr int kRows = 5;

  // Set where the scene is built
  engine::Ref<engine::ui::Text> txtLevelTitle;
  std::vector<engine::Ref<engine::ui::Text>> overallValues, levelValues;  // kRows each

  void Open();  // filled for the current chapter, then shown
  void Close();
  // The five values of a row set, as shown: played, won, best, average, streak.
  static std::vector<std::string> Values(const struct GameStatistics* stats);

  static StatisticsPanel* Build(engine::GameObject* parent);
};
