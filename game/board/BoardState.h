// A board as it stands, for keeping and rebuilding: every tile in the
// board's list order (its slot, face, step and removed flag) and the undo
// stack. Kept beside the player file while a level is in play, and held as
// the level's opening deal so the same deal can be played again.
#pragma once

#include <string>
#include <vector>

#include "game/board/GameModel.h"
#include "game/board/MapData.h"

struct TileState {
  int id = 0;  // uniqueId: the slot index in the layout
  int x = 0, y = 0, z = 0;
  int face = 0;
  int step = 0;
  bool removed = false;

  friend bool operator==(const TileState&, const TileState&) = default;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("x", x);
    v("y", y);
    v("z", z);
    v("face", face);
    v("step", step);
    v("removed", removed);
  }
};

struct BoardState {
  std::vector<TileState> tiles;  // in the board's list order (shuffles reorder it)
  std::vector<int> undo;         // stackRemoved from the bottom up

  friend bool operator==(const BoardState&, const BoardState&) = default;

  template <class V>
  void Fields(V& v) {
    v("tiles", tiles);
    v("undo", undo);
  }

  // The board of `model` now; empty when no level is in play.
  static BoardState Capture(const GameModel& model);
  // The opening deal of this board: the same tiles, none removed, no undo.
  BoardState Dealt() const;

  // Starts `map` in `model` with this board instead of a fresh deal, as
  // RandomMapData does (layout, id, allowance, 3 stars). False, with why,
  // when the board does not fit the layout or is not a board play can
  // reach: the model is then left as it was.
  bool RestoreInto(GameModel& model, const std::shared_ptr<MapData>& map, std::string& why) const;
};
