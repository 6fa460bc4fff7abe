// Integer points of the board grid (half-tile units; z is the layer).
#pragma once

struct Vector2Int {
  int x = 0;
  int y = 0;
  friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;
  friend bool operator==(const Vector3Int&, const Vector3Int&) = default;
};
