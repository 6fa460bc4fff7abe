#include "game/board/BoardState.h"

#include <unordered_set>

BoardState BoardState::Capture(const GameModel& model) {
  BoardState state;
  for (const auto& c : model.GetAllCard())
    state.tiles.push_back(
        {c->uniqueId, c->position.x, c->position.y, c->layer, c->index, c->viewIndex, c->isRemoved});
  // A stack has no walk from the bottom: a copy is emptied from the top.
  std::stack<int> copy = model.stackRemoved;
  state.undo.resize(copy.size());
  for (size_t i = state.undo.size(); i-- > 0; copy.pop()) state.undo[i] = copy.top();
  return state;
}

BoardState BoardState::Dealt() const {
  BoardState dealt{tiles, {}};
  for (TileState& t : dealt.tiles) t.removed = false;
  return dealt;
}

namespace {

// Checks the kept board against the layout and against what play can make
// of it: every slot once, in place; faces in range; the removed tiles are
// exactly those on the undo stack, two by two.
bool Fits(const BoardState& s, const MapData& map, int faceCount, std::string& why) {
  const size_t n = map.Positions.size();
  if (s.tiles.size() != n) return why = "it has " + std::to_string(s.tiles.size()) +
                                        " tiles, the layout " + std::to_string(n), false;
  std::vector<bool> seen(n, false);
  size_t removed = 0;
  for (const TileState& t : s.tiles) {
    if (t.id < 0 || size_t(t.id) >= n || seen[size_t(t.id)])
      return why = "tile " + std::to_string(t.id) + " is not a slot of the layout once", false;
    seen[size_t(t.id)] = true;
    const MapPosition& p = map.Positions[size_t(t.id)];
    if (p.x != t.x || p.y != t.y || p.z != t.z)
      return why = "tile " + std::to_string(t.id) + " is not where the layout has it", false;
    if (t.face < 0 || t.face >= faceCount)
      return why = "tile " + std::to_string(t.id) + " has no face " + std::to_string(t.face), false;
    removed += t.removed;
  }
  if (s.undo.size() % 2 != 0 || s.undo.size() != removed)
    return why = "its undo stack does not match its removed tiles", false;
  std::unordered_set<int> stacked;
  for (int id : s.undo) {
    const bool known = id >= 0 && size_t(id) < n;
    if (!known || !stacked.insert(id).second)
      return why = "its undo stack names tile " + std::to_string(id) + " wrongly", false;
  }
  for (const TileState& t : s.tiles)
    if (t.removed != bool(stacked.count(t.id)))
      return why = "its undo stack does not match its removed tiles", false;
  return true;
}

}  // namespace

bool BoardState::RestoreInto(GameModel& model, const std::shared_ptr<MapData>& map,
                             std::string& why) const {
  if (!map) return why = "there is no layout", false;
  if (!Fits(*this, *map, model.CardViewCount, why)) return false;
  // The tiles come from the layout as at every level start, then take the
  // kept order, faces, steps and removed flags.
  CardList bySlot = GameBroad::Processor(map->Positions);
  CardList ordered;
  ordered.reserve(bySlot.size());
  for (const TileState& t : tiles) {
    const auto& card = bySlot[size_t(t.id)];
    card->viewIndex = t.step;
    card->isRemoved = t.removed;
    ordered.push_back(card);
  }
  model.RandomMapData(map);  // layout, id, allowance, stars, an empty stack
  auto board = std::make_shared<GameBroad>(std::vector<int>{}, std::move(ordered),
                                           model.CardViewCount, 2);
  // The board's own deal is replaced by the kept faces.
  for (size_t i = 0; i < tiles.size(); ++i) board->listCard[i]->index = tiles[i].face;
  board->RefreshSlot();
  model.gameBroad = board;
  for (int id : undo) model.stackRemoved.push(id);
  model.TimeSucjection = model.timeSujection(map->WinRate);
  return true;
}
