// Module: the UI canvas
//
// A Canvas is the root of a screen-space UI tree. It scales a 1080×1920
// reference resolution to the display: by default it keeps the width (a
// taller phone gets a taller canvas), `matchWidthOrHeight` blends towards
// keeping the height as the engine's canvas scaler does. A display wider
// than `widestKeepingWidth` (width / height, 3:4 unless set) keeps the
// height such a display would have (1440 for a 1080 width) instead, so
// screens laid out for a phone still fit a landscape window; 0 keeps the
// width on every shape (a backdrop that must cover the display). Canvases draw after
// the world, in ascending `sortingOrder`; inside one, children draw in
// hierarchy order (later siblings on top).
//
// Canvas coordinates in this module: units of the reference canvas, origin
// at the lower-left, y up. Screen points (display pixels, y down) convert
// with ScreenToCanvas / CanvasToScreen. The scripted driver's `tap X Y`
// uses reference units from the top-left (see ScriptDriver.h).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Display;
}

namespace engine::ui {

class Canvas : public Component {
 public:
  static const std::vector<Canvas*>& all();  // enabled, sorted by sortingOrder (stable)

  // Scaling
  Vec2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 r) { reference_ = r; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = math::Clamp01(m); }
  float widestKeepingWidth() const { return widest_; }
  void SetWidestKeepingWidth(float aspect) { widest_ = aspect; }
  static constexpr float kWidestKeepingWidth = 0.75f;
  float scaleFactor() const;  // display pixels per canvas unit
  Vec2 size() const;          // the canvas in canvas units
  // The scale rule itself, for a display of `pixels`.
  static float ScaleFor(Vec2 pixels, Vec2 reference, float match, float widest);

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // Conversions
  Vec2 ScreenToCanvas(Vec2 screenPixels) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 reference_{1080, 1920};
  float match_ = 0;
  float widest_ = kWidestKeepingWidth;
  int sortingOrder_ = 0;
};

// Draws every canvas; installed on every display after the world.
void DrawCanvases(Display& d);

}  // namespace engine::ui
