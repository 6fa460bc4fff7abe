// One tile sliding in or out with its layer: where it starts and ends, in
// the board's local space.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

struct SortData {
  engine::Transform* tf = nullptr;  // the tile view
  engine::Vec3 startPos;
  engine::Vec3 endPos;
};
