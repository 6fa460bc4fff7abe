// Module: UI rectangles
//
// A RectTransform places a UI object inside its parent's rectangle, the
// engine's usual way: anchors (fractions of the parent's rectangle, min and
// max), a pivot (fraction of the object's own rectangle), the pivot's offset
// from the anchors (`anchoredPosition`) and the size beyond the anchors'
// span (`sizeDelta`; with equal anchors, simply the size). Canvas units are
// reference pixels of the 1080×1920 canvas; y grows upwards, as in the
// engine's UI, so "y -35 below the top" reads as in the game's tables.
// The object's Transform local scale scales the rectangle about its pivot
// (children too), so scale tweens work on UI objects unchanged.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// A rectangle: position of its lower-left corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  // Placement
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
  void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

  // Shortcuts
  // Anchored at one point of the parent (anchors equal), with a size.
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
  // Fills the parent, inset by `inset` on every side.
  void Stretch(float inset = 0);

  // Geometry
  Rect rect() const;  // in its own frame: origin at the pivot, unscaled
  Vec2 size() const { return {rect().width, rect().height}; }
  Rect canvasRect() const;  // on the canvas (scaled by every ancestor)
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;  // into its own frame
  RectTransform* parentRect() const;

  // Frame of this object on the canvas: canvas = origin + local * scale.
  struct Frame {
    Vec2 origin;
    Vec2 scale{1, 1};
  };
  Frame frame() const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
};

// The RectTransform of `go`, added when missing (a plain Transform-only
// object becomes a UI object).
RectTransform* RectOf(GameObject* go);

}  // namespace engine::ui
