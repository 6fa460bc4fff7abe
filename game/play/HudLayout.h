// How the level screen shares the window between the HUD and the board.
//
// Portrait windows (up to 3:4) keep the phone layout: the title bar on top,
// the helper buttons along the bottom, and the board fitted by the camera's
// own margins. Wider windows would put the bars over the board, so:
//   Wide (wider than 3:4, under 3:2): the same two bars, and the board
//     fitted into the room between them;
//   Landscape (3:2 and wider): the level's name, stars and time in a panel
//     at the top left, the helpers in a column at the bottom right, and the
//     board fitted into the room between the two.
// HudLayout, on the HUD's root, lays the bars out for the window's shape and
// again whenever a resize changes it. BoardArea tells the camera where the
// board may go. Sizes are canvas units (see engine::ui::Canvas).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VisualStateSwitcher.h"

namespace hud_layout {

enum class Shape { Portrait, Wide, Landscape };

constexpr float kWidestPortrait = 0.76f;  // 3:4 screens and a little more keep the phone layout
constexpr float kNarrowestLandscape = 1.5f;
Shape ShapeFor(float aspect);  // width / height
Shape Current();               // of this thread's display (Portrait without one)

// The game canvas's size on a display of `pixels` (the canvas rule).
engine::Vec2 CanvasSize(engine::Vec2 pixels);
// The room the HUD leaves to the board in a wide or landscape window:
// canvas units, origin at the lower left, y up. Portrait has none of its
// own (the camera's margins keep the board clear of the bars).
engine::ui::Rect BoardArea(Shape shape, engine::Vec2 canvasSize);

// The phone's bars (also what the scene builder makes them with)
constexpr engine::Vec2 kTopBarSize{1060, 90};
constexpr engine::Vec2 kBottomBarSize{1040, 190};
constexpr float kBottomShownY = 24, kBottomHiddenY = -240;
constexpr engine::Vec2 kRowButtonSize{228, 142};
constexpr float kRowButtonStep = 250;

// Landscape pieces
constexpr float kEdge = 24;                    // from the window's edges
constexpr engine::Vec2 kInfoSize{400, 360};    // the level's panel, top left
constexpr engine::Vec2 kButtonSize{252, 132};  // one helper button
constexpr float kButtonGap = 18;
constexpr float kColumnWidth = 300;  // the helpers' column, bottom right
constexpr float kColumnHeight = 4 * kButtonSize.y + 3 * kButtonGap + 2 * kEdge;
// Where the in-play gear panel reaches on the right (its closed size):
// kept clear in a wide window.
constexpr float kGearReach = 170;

}  // namespace hud_layout

// Lays the HUD's bars out for the window's shape; set up by the scene
// builder with the pieces it moves.
class HudLayout : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> topBar, mapName, timeSucjection, stars, time;
  engine::Ref<engine::ui::RectTransform> bottomBar;
  std::vector<engine::Ref<engine::ui::RectTransform>> buttons;  // Hint, Undo, Shuffle, Pause
  engine::Ref<engine::ui::VisualStateSwitcher> vsBottom;        // states Hidden, Shown

  void Apply(hud_layout::Shape shape);  // the scene builder calls it once, Update on a change
  hud_layout::Shape shape() const { return shape_; }

 protected:
  void Update() override;

 private:
  hud_layout::Shape shape_ = hud_layout::Shape::Portrait;
};
