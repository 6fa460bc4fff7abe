// The path of one flying tile: a quadratic Bézier curve through P0, P1, P2.
#pragma once

#include <array>

#include "engine/core/Math.h"

struct TweenData {
  std::array<engine::Vec3, 3> pos;  // P0 (start), P1 (pull), P2 (end)

  // The (x, y) of the curve at t (clamped to [0, 1]).
  engine::Vec2 get(float t) const { return GetPoint(pos[0], pos[1], pos[2], t).xy(); }

  static engine::Vec3 GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
    t = engine::math::Clamp01(t);
    const engine::Vec3 a = p0 + (p1 - p0) * t;
    const engine::Vec3 b = p1 + (p2 - p1) * t;
    return a + (b - a) * t;
  }
};
