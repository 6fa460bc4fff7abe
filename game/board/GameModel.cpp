#include "game/board/GameModel.h"

#include <unordered_set>

namespace {
const CardList kNoTiles;
const std::vector<int> kNoPairs;
}  // namespace

// ---------------------------------------------------------------------------
// Starting a level

CardList GameModel::RandomMapData(const std::shared_ptr<MapData>& map) {
  if (!map) return {};
  curMapData = map;
  CurrentMapId = map->MapId;
  stackRemoved = {};
  gameBroad = std::make_shared<GameBroad>(std::vector<int>{}, GameBroad::Processor(map->Positions),
                                          CardViewCount, 2);
  TimeSucjection = timeSujection(map->WinRate);
  CurStar = 3;
  return gameBroad->listCard;
}

CardList GameModel::RandomMapData(const std::shared_ptr<MapData>& data, bool randomView) {
  if (!data) return {};
  stackRemoved = {};
  gameBroad = std::make_shared<GameBroad>(std::vector<int>{}, GameBroad::Processor(data->Positions),
                                          CardViewCount, 2);
  if (randomView) {
    gameBroad->RandomMap(data->ViewUnlockPercents, CardViewCount);
    gameBroad->RandomViewIndex(CardViewCount, 2);
    gameBroad->RefreshSlot();
  }
  TimeSucjection = timeSujection(data->WinRate);
  CurStar = 3;
  return gameBroad->listCard;
}

// The remaining tiles get new steps from a full simulation ([100]: every
// step takes all the free pairs it can), then exactly the faces in play are
// dealt back on them, so every face keeps its tile count. When no
// simulation succeeds the board is left as it was.
void GameModel::RandomReadyCard() {
  if (!gameBroad) return;
  std::vector<int> everyPair{100};
  if (!gameBroad->RandomMap(everyPair, CardViewCount)) return;

  // A face is listed once for every two remaining tiles that show it.
  std::vector<int> views;
  std::unordered_set<int> open;
  for (const auto& c : gameBroad->listCard) {
    if (c->isRemoved) continue;
    if (open.erase(c->index) == 0) {
      open.insert(c->index);
      views.push_back(c->index);
    }
  }
  gameBroad->UpdateViewIndex(std::move(views));
  gameBroad->RefreshSlot();
}

float GameModel::timeSujection(int /*winrate*/) const {
  if (!gameBroad) return 0;
  return float(gameBroad->listCard.size()) * 1.4f;
}

// ---------------------------------------------------------------------------
// Playing

bool GameModel::isCanClick(int cardId, std::vector<int>& listLimit) {
  auto card = getCardData(cardId);
  if (!card) {
    listLimit = {cardId};
    return false;
  }
  if (!GameBroad::checkCannotActive(gameBroad->listCard, *card, listLimit)) return true;
  listLimit.push_back(cardId);
  return false;
}

// A removed tile keeps its last canClick, so it is refused explicitly:
// matching it again would push it on the undo stack a second time.
bool GameModel::CheckAndRemoveMatched(int view1, int view2, bool& shuffle) {
  shuffle = false;
  if (view1 == view2) return false;
  auto a = getCardData(view1);
  auto b = getCardData(view2);
  if (!a || !b || !a->canClick || !b->canClick || a->index != b->index) return false;
  if (a->isRemoved || b->isRemoved) return false;
  a->isRemoved = true;
  b->isRemoved = true;
  stackRemoved.push(view1);
  stackRemoved.push(view2);
  shuffle = gameBroad->RefreshSlot();
  return true;
}

bool GameModel::Undo(std::shared_ptr<CardData>& view1, std::shared_ptr<CardData>& view2) {
  view1 = nullptr;
  view2 = nullptr;
  if (stackRemoved.size() < 2) return false;
  view1 = getCardData(stackRemoved.top());
  stackRemoved.pop();
  view2 = getCardData(stackRemoved.top());
  stackRemoved.pop();
  if (view1) view1->isRemoved = false;
  if (view2) view2->isRemoved = false;
  gameBroad->RefreshSlot();
  return true;
}

bool GameModel::IsEnd() const {
  for (const auto& c : GetAllCard())
    if (!c->isRemoved) return false;
  return true;
}

void GameModel::CompleteAllCard() {
  for (const auto& c : GetAllCard()) c->isRemoved = true;
}

// ---------------------------------------------------------------------------
// Reading the board

const CardList& GameModel::GetAllCard() const {
  return gameBroad ? gameBroad->listCard : kNoTiles;
}

std::shared_ptr<CardData> GameModel::getCardData(int cardId) const {
  return gameBroad ? gameBroad->GetCardData(cardId) : nullptr;
}

const std::vector<int>& GameModel::getListCanMatch() const {
  return gameBroad ? gameBroad->listCanMatch : kNoPairs;
}

int GameModel::GetCardAvailableCount() const {
  return gameBroad ? gameBroad->CardAvailableCount : 0;
}

bool GameModel::refreshSlot() {
  return gameBroad ? gameBroad->RefreshSlot() : true;
}
