#include "game/menus/ContinueCard.h"

#include <algorithm>

#include "game/menus/ButtonClickSupport.h"
#include "game/play/GameControl.h"
#include "game/play/Helper.h"
#include "game/play/LevelSave.h"
#include "game/play/UiKit.h"
#include "game/progress/GameConfig.h"

namespace {
using engine::Color;
using engine::ui::TextAlign;
namespace palette = play_ui::palette;
using play_ui::kBottom, play_ui::kCentre, play_ui::kTop;

// "Sunrise-2": the chapter holding the level and its place there.
std::string NameOf(int mapId) {
  auto chapter = GameConfig::Instance()->getGroupWithMapId(mapId);
  if (!chapter) return "Level " + std::to_string(mapId);
  const auto& maps = chapter->lstMaps;
  const auto at = std::find(maps.begin(), maps.end(), mapId);
  return chapter->GroupName + "-" + std::to_string(at - maps.begin() + 1);
}
}  // namespace

bool ContinueCard::Refresh() {
  const auto kept = LevelSave::Read();
  gameObject()->SetActive(bool(kept));
  if (!kept) return false;
  if (txtLevel) txtLevel->SetText(NameOf(kept->MapId));
  if (txtDetail)
    txtDetail->SetText(Helper::getTimeFormat(kept->time) + "   ·   " +
                       std::to_string(kept->TilesLeft()) + " tiles left");
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetColor(int(i) < kept->stars ? palette::StarOn : palette::StarOff);
  return true;
}

void ContinueCard::OnContinue_Click() {
  gameObject()->SetActive(false);
  GameControl::Instance()->NotifyResumeLevel();
}

void ContinueCard::OnLater_Click() { gameObject()->SetActive(false); }

ContinueCard* ContinueCard::Build(engine::GameObject* parent) {
  auto* root = play_ui::FillNode(parent, "ContinueCard");
  root->AddComponent<engine::ui::Image>()->SetColor(palette::Dim);  // keeps taps off the list
  auto* card = root->AddComponent<ContinueCard>();
  engine::Ref<ContinueCard> self(card);
  play_ui::Panel(root, "Shadow", kCentre, {0, -8}, {820, 680}, Color{0, 0, 0, 0.28f}, 56);
  engine::GameObject* c =
      play_ui::Panel(root, "Card", kCentre, {0, 0}, {820, 680}, palette::Card, 56)->gameObject();
  play_ui::LabelAt(c, "Title", kTop, {0, -90}, {760, 80}, "GAME IN PROGRESS", 56, palette::Jade,
                   true, TextAlign::Center);
  card->txtLevel = play_ui::LabelAt(c, "Level", kTop, {0, -190}, {760, 100}, "", 76, palette::Ink,
                                    true, TextAlign::Center);
  auto* row = play_ui::Node(c, "Stars", kTop, {0, -300}, {300, 90});
  for (int i = 0; i < 3; ++i) {
    auto* star = play_ui::Node(row, "Star" + std::to_string(i + 1), kCentre, {(i - 1) * 96.0f, 0},
                               {84, 84})
                     ->AddComponent<engine::ui::Image>();
    star->SetSprite(play_ui::StarSprite(84));
    star->SetColor(palette::StarOff);
    star->SetRaycastTarget(false);
    card->stars.emplace_back(star);
  }
  card->txtDetail = play_ui::LabelAt(c, "Detail", kTop, {0, -400}, {760, 60}, "", 44,
                                     Color{0.42f, 0.39f, 0.35f, 1}, false, TextAlign::Center);
  ButtonClickSupport::AddTo(play_ui::TextButton(
      c, "Continue", kBottom, {-180, 110}, {340, 140}, palette::Jade,
      [self] {
        if (self) self->OnContinue_Click();
      },
      52));
  ButtonClickSupport::AddTo(play_ui::TextButton(
      c, "Later", kBottom, {180, 110}, {340, 140}, Color{0.45f, 0.42f, 0.38f, 1},
      [self] {
        if (self) self->OnLater_Click();
      },
      52));
  root->SetActive(false);
  return card;
}
