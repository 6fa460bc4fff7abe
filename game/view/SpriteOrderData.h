// One drawable part of a tile view and its place in the layer's band of
// sorting orders (layer × 20 + order). CardView::ResetLayer applies them.
#pragma once

namespace engine {
class SpriteRenderer;
}

// The range of sorting orders a sprite mask acts on. The engine draws no
// clipping masks: our highlight parts are whole sprites that need none, so
// the shipped tile view has no mask; the range is kept for views that
// bring one.
struct SpriteMask {
  int frontSortingOrder = 0;
  int backSortingOrder = 0;
};

struct SpriteOrderData {
  SpriteMask* spriteMask = nullptr;          // a mask drawn with this part, or none
  engine::SpriteRenderer* sprite = nullptr;  // the part's sprite, or none
  float zOrder = 0;                          // depth added to the part
  int order = 0;                             // sorting order within one layer, 0 to 19
};
