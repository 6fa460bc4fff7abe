// One request of the layout generator, one row of its request table
// "level.txt": the size of the finished layout in tiles, its tile count and
// layers, the mirror symmetry, and the percentages that shape it.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Random.h"

struct RandomMapData {
  int Width = 0;   // of the finished layout, in tiles
  int Height = 0;
  int LevelID = 0;  // id of the generated layouts; names the output folder
  float Winrate = 0;        // read, not used
  float Percent_Odds = 0;   // layers above the first: share of tiles preferring half-tile offsets
  float Percent_stick = 0;  // first layer: share of tiles placed as a chain of neighbours
  int Amount = 0;           // tiles of the finished layout
  int Layer = 0;
  int Symmetry = 0;  // 0 none, 1 mirrored left-right, 2 along y, 3 both
  std::optional<std::vector<int>> __layerTiles;

  template <class V>
  void Fields(V& v) {
    v("Width", Width);
    v("Height", Height);
    v("LevelID", LevelID);
    v("Winrate", Winrate);
    v("Percent_Odds", Percent_Odds);
    v("Percent_stick", Percent_stick);
    v("Amount", Amount);
    v("Layer", Layer);
    v("Symmetry", Symmetry);
  }

  bool mirroredX() const { return Symmetry == 1 || Symmetry == 3; }
  bool mirroredY() const { return Symmetry == 2 || Symmetry == 3; }
  // The part that is generated, in tiles; the mirror makes the rest.
  int Calculated_Width() const { return mirroredX() ? int(std::ceil(Width * 0.5)) : Width; }
  int Calculated_height() const { return mirroredY() ? int(std::ceil(Height * 0.5)) : Height; }

  // Tiles per layer of the finished layout, drawn on first read: each layer
  // takes from its even share of what is left up to the count of the layer
  // below (the whole rectangle for the first). When the even share is more
  // than the layer below holds, the layer takes as many as the one below;
  // once the lower layers took more than Amount, the share counts as 0. The
  // candidate then misses its tile count.
  const std::vector<int>& layerTiles(engine::Random& random) {
    if (!__layerTiles) {
      std::vector<int> counts;
      int remaining = Amount, cap = Width * Height;
      for (int k = 0; k < Layer; ++k) {
        const int low = std::clamp(remaining / (Layer - k), 0, cap);
        const int c = random.Range(low, cap + 1);
        counts.push_back(c);
        cap = c;
        remaining -= c;
      }
      __layerTiles = std::move(counts);
    }
    return *__layerTiles;
  }
  void ClearLayerTiles() { __layerTiles.reset(); }
};
