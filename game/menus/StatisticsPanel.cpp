#include "game/menus/StatisticsPanel.h"

#include <algorithm>

#include "game/menus/ButtonClickSupport.h"
#include "game/play/Helper.h"
#include "game/play/UiKit.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/PlayerServices.h"
#include "game/progress/PlayerStatistics.h"

namespace {
using engine::Color;
using engine::ui::TextAlign;
namespace palette = play_ui::palette;
using play_ui::kBottom, play_ui::kCentre, play_ui::kTop;
constexpr Color kInkSoft{0.42f, 0.39f, 0.35f, 1};
const char* const kRowNames[StatisticsPanel::kRows] = {"Games played", "Games won", "Best time",
                                                       "Average time", "Longest streak"};
}  // namespace

std::vector<std::string> StatisticsPanel::Values(const GameStatistics* s) {
  if (!s) return {"0", "0", "-", "-", "0"};
  auto time = [](float t) { return t < 0 ? std::string("-") : Helper::getTimeFormat(t); };
  return {std::to_string(s->played), std::to_string(s->won), time(s->bestTime),
          time(s->AverageTime()), std::to_string(s->longestStreak)};
}

void StatisticsPanel::Open() {
  const StatisticsRecord& record = PlayerStatistics::Instance()->record();
  // The level last played in this chapter, else its first.
  const auto chapter = CurrentChapter::Get();
  int mapId = 0, place = 0;
  if (chapter && !chapter->lstMaps.empty()) {
    const auto& maps = chapter->lstMaps;
    const int last = PlayerServices::Instance()->GetChapter(chapter->Id)->lastMapPlayed;
    const auto at = std::find(maps.begin(), maps.end(), last);
    mapId = at == maps.end() ? maps.front() : *at;
    place = int(std::find(maps.begin(), maps.end(), mapId) - maps.begin()) + 1;
  }
  if (txtLevelTitle)
    txtLevelTitle->SetText(chapter ? chapter->GroupName + "-" + std::to_string(place) : "");
  const std::vector<std::string> all = Values(&record.overall), one = Values(record.Level(mapId));
  for (size_t i = 0; i < kRows; ++i) {
    if (i < overallValues.size() && overallValues[i]) overallValues[i]->SetText(all[i]);
    if (i < levelValues.size() && levelValues[i]) levelValues[i]->SetText(one[i]);
  }
  gameObject()->SetActive(true);
}

void StatisticsPanel::Close() { gameObject()->SetActive(false); }

StatisticsPanel* StatisticsPanel::Build(engine::GameObject* parent) {
  auto* root = play_ui::FillNode(parent, "StatisticsPanel");
  root->AddComponent<engine::ui::Image>()->SetColor(palette::Dim);
  auto* panel = root->AddComponent<StatisticsPanel>();
  engine::Ref<StatisticsPanel> self(panel);
  play_ui::Panel(root, "Shadow", kCentre, {0, -8}, {900, 980}, Color{0, 0, 0, 0.28f}, 56);
  engine::GameObject* c =
      play_ui::Panel(root, "Card", kCentre, {0, 0}, {900, 980}, palette::Card, 56)->gameObject();
  play_ui::LabelAt(c, "Title", kTop, {0, -90}, {840, 90}, "STATISTICS", 68, palette::Jade, true,
                   TextAlign::Center);
  // Column heads over a light band; one row a figure.
  play_ui::Panel(c, "Band", kTop, {0, -200}, {820, 76}, Color{0.92f, 0.89f, 0.80f, 1}, 24)
      ->SetRaycastTarget(false);
  play_ui::LabelAt(c, "AllHead", kTop, {60, -200}, {240, 60}, "ALL LEVELS", 34, kInkSoft, true,
                   TextAlign::Center);
  panel->txtLevelTitle = play_ui::LabelAt(c, "LevelHead", kTop, {290, -200}, {220, 60}, "", 34,
                                          kInkSoft, true, TextAlign::Center);
  for (int i = 0; i < kRows; ++i) {
    const float y = -300 - 100.0f * float(i);
    play_ui::LabelAt(c, std::string("Row") + std::to_string(i), kTop, {-235, y}, {350, 70},
                     kRowNames[i], 42, palette::Ink, false, TextAlign::Left);
    panel->overallValues.emplace_back(play_ui::LabelAt(c, "All" + std::to_string(i), kTop,
                                                       {60, y}, {240, 70}, "", 46, palette::Ink,
                                                       true, TextAlign::Center));
    panel->levelValues.emplace_back(play_ui::LabelAt(c, "One" + std::to_string(i), kTop,
                                                     {290, y}, {220, 70}, "", 46, palette::Ink,
                                                     true, TextAlign::Center));
    if (i + 1 < kRows)
      play_ui::Panel(c, "Rule" + std::to_string(i), kTop, {0, y - 50}, {820, 3},
                     Color{0.86f, 0.83f, 0.76f, 1}, 1)
          ->SetRaycastTarget(false);
  }
  ButtonClickSupport::AddTo(play_ui::TextButton(
      c, "Close", kBottom, {0, 100}, {360, 130}, palette::Jade,
      [self] {
        if (self) self->Close();
      },
      50));
  root->SetActive(false);
  return panel;
}
