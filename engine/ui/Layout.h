// Module: layout helpers
//
// GridLayout places its active children in a grid of fixed cells, left to
// right and top to bottom, `columns` wide (0: as many as fit), with spacing
// and padding; the grid is centred horizontally in its rectangle.
// SafeArea keeps its rectangle inside the display's safe area (clear of a
// notch): the insets come from the platform, or are set by hand
// (SetInsets) to try a notched screen on the desktop.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine::ui {

class GridLayout : public LayoutController {
 public:
  Vec2 cellSize{200, 200};
  Vec2 spacing{0, 0};
  float paddingTop = 0, paddingLeft = 0;
  int columns = 0;
  bool centre = true;

  void ApplyLayout() override;
};

class SafeArea : public LayoutController {
 public:
  // Insets in display pixels; static so every safe area of a thread agrees.
  struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;
  };
  static void SetInsets(Insets insets);
  static Insets insets();
  static bool HasNotch() { return insets().top > 0; }

  void ApplyLayout() override;
};

}  // namespace engine::ui
