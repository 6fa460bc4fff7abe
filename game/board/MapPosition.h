// One tile slot of a level layout, in half-tile units: a tile covers two
// units each way, layers count up from 0. `view` is the slot's step, the
// dealing group the level tools computed for it.
#pragma once

#include <string>

#include "game/board/IntPoint.h"

struct MapPosition {
  int x = 0;
  int y = 0;
  int z = 0;
  int view = 0;

  MapPosition() = default;
  MapPosition(int x_, int y_, int layer, int viewIndex) : x(x_), y(y_), z(layer), view(viewIndex) {}

  operator Vector2Int() const { return {x, y}; }
  operator Vector3Int() const { return {x, y, z}; }
  std::string ToString() const;  // "map_<x>_<y>_<z>"

  friend bool operator==(const MapPosition&, const MapPosition&) = default;

  // Member order of the layout JSON.
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
    v("view", view);
  }
};
