#include "game/play/HudLayout.h"

#include <algorithm>

#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"

namespace hud_layout {

Shape ShapeFor(float aspect) {
  if (aspect <= kWidestPortrait) return Shape::Portrait;
  return aspect < kNarrowestLandscape ? Shape::Wide : Shape::Landscape;
}

Shape Current() {
  engine::Display* d = engine::Display::Get();
  return d ? ShapeFor(d->aspect()) : Shape::Portrait;
}

engine::Vec2 CanvasSize(engine::Vec2 pixels) {
  const engine::Vec2 reference{1080, 1920};
  const float s =
      engine::ui::Canvas::ScaleFor(pixels, reference, 0, engine::ui::Canvas::kWidestKeepingWidth);
  return s > 0 ? engine::Vec2{pixels.x / s, pixels.y / s} : reference;
}

engine::ui::Rect BoardArea(Shape shape, engine::Vec2 canvas) {
  using engine::ui::Rect;
  switch (shape) {
    case Shape::Landscape: {
      const float left = kEdge + kInfoSize.x + kEdge, right = kEdge + kColumnWidth + kEdge;
      return Rect{left, kEdge, std::max(1.0f, canvas.x - left - right),
                  std::max(1.0f, canvas.y - 2 * kEdge)};
    }
    case Shape::Wide: {
      // Between the bottom bar (24 up, 190 high) and the title bar (10
      // down, 90 high), clear of the gear on the right, alike on the left
      // so the board stays centred.
      const float bottom = kBottomShownY + kBottomBarSize.y + 16, top = 10 + kTopBarSize.y + 16;
      return Rect{kGearReach, bottom, std::max(1.0f, canvas.x - 2 * kGearReach),
                  std::max(1.0f, canvas.y - bottom - top)};
    }
    case Shape::Portrait:
      break;
  }
  return Rect{0, 0, canvas.x, canvas.y};
}

}  // namespace hud_layout

using engine::Vec2;
using hud_layout::Shape;

void HudLayout::Update() {
  const Shape now = hud_layout::Current();
  if (now != shape_) Apply(now);
}

namespace {
// Places `r` keeping the anchored y a slide may be moving.
void PlaceKeepY(engine::ui::RectTransform* r, Vec2 anchor, float x, Vec2 size, Vec2 pivot) {
  const float y = r->anchoredPosition().y;
  r->Place(anchor, {x, y}, size, pivot);
}
}  // namespace

void HudLayout::Apply(Shape shape) {
  shape_ = shape;
  constexpr Vec2 kCentre{0.5f, 0.5f};
  const bool side = shape == Shape::Landscape;
  if (auto* r = topBar.get()) {
    if (side)
      PlaceKeepY(r, {0, 1}, hud_layout::kEdge, hud_layout::kInfoSize, {0, 1});
    else
      PlaceKeepY(r, {0.5f, 1}, 0, hud_layout::kTopBarSize, {0.5f, 1});
  }
  // The phone's title bar: name and allowance left, stars centre, time
  // right. The panel: name, allowance, stars and time one under another.
  if (auto* r = mapName.get()) r->Place({0, 1}, side ? Vec2{200, -50} : Vec2{200, -30}, {360, 46});
  if (auto* r = timeSucjection.get())
    r->Place({0, 1}, side ? Vec2{200, -92} : Vec2{200, -68}, {360, 28});
  if (auto* r = stars.get())
    r->Place(side ? Vec2{0.5f, 1} : kCentre, side ? Vec2{0, -175} : Vec2{0, 0}, {220, 70});
  if (auto* r = time.get())
    r->Place(side ? Vec2{0.5f, 0} : Vec2{1, 0.5f}, side ? Vec2{0, 70} : Vec2{-130, 0},
             side ? Vec2{360, 70} : Vec2{220, 60});

  // The helpers: a row along the bottom, or a column at the bottom right.
  const Vec2 shown =
      side ? Vec2{-hud_layout::kEdge, hud_layout::kEdge} : Vec2{0, hud_layout::kBottomShownY};
  const Vec2 hidden = side ? Vec2{-hud_layout::kEdge, -hud_layout::kColumnHeight - 40}
                           : Vec2{0, hud_layout::kBottomHiddenY};
  if (auto* r = bottomBar.get()) {
    if (side)
      r->Place({1, 0}, r->anchoredPosition(), {hud_layout::kColumnWidth, hud_layout::kColumnHeight},
               {1, 0});
    else
      r->Place({0.5f, 0}, r->anchoredPosition(), hud_layout::kBottomBarSize, {0.5f, 0});
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* r = buttons[i].get();
    if (!r) continue;
    const float k = float(i) - 1.5f;
    if (side)
      r->Place(kCentre, {0, -k * (hud_layout::kButtonSize.y + hud_layout::kButtonGap)},
               hud_layout::kButtonSize);
    else
      r->Place(kCentre, {k * hud_layout::kRowButtonStep, 0}, hud_layout::kRowButtonSize);
  }
  if (auto* vs = vsBottom.get(); vs && bottomBar) {
    engine::GameObject* bar = bottomBar->gameObject();
    if (auto* s = vs->GetState(vs->IndexOf("Hidden")))
      s->Set(bar, engine::ui::VisualProperty::AnchoredPosition, hidden);
    if (auto* s = vs->GetState(vs->IndexOf("Shown")))
      s->Set(bar, engine::ui::VisualProperty::AnchoredPosition, shown);
    // The bar where its present state puts it in the new shape.
    if (vs->currentState() >= 0)
      vs->SetState(vs->currentState(), true);
    else
      bottomBar->SetAnchoredPosition(shown);
  }
}
