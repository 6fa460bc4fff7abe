#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/render/Display.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {
thread_local std::vector<Canvas*> tCanvases;

void Resort() {
  std::stable_sort(tCanvases.begin(), tCanvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
}
}  // namespace

const std::vector<Canvas*>& Canvas::all() { return tCanvases; }

void Canvas::Awake() {
  RectOf(gameObject());
  static std::once_flag once;
  std::call_once(once, [] { Display::AddStandardPass(100, DrawCanvases); });
}

void Canvas::OnEnable() {
  tCanvases.push_back(this);
  Resort();
}

void Canvas::OnDisable() { std::erase(tCanvases, this); }

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  Resort();
}

float Canvas::ScaleFor(Vec2 pixels, Vec2 reference, float match, float widest) {
  const float w = pixels.x, h = pixels.y;
  const float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
  const float scale = std::exp2(lw + (lh - lw) * match);
  if (widest <= 0 || h <= 0) return scale;
  return std::min(scale, h * widest / reference.x);
}

float Canvas::scaleFactor() const {
  Display* d = Display::Get();
  const Vec2 pixels = d ? Vec2{float(d->width()), float(d->height())} : reference_;
  return ScaleFor(pixels, reference_, match_, widest_);
}

Vec2 Canvas::size() const {
  Display* d = Display::Get();
  float w = d ? float(d->width()) : reference_.x, h = d ? float(d->height()) : reference_.y;
  float s = scaleFactor();
  return {w / s, h / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  Display* d = Display::Get();
  float h = d ? float(d->height()) : reference_.y;
  float s = scaleFactor();
  return {p.x / s, (h - p.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  Display* d = Display::Get();
  float h = d ? float(d->height()) : reference_.y;
  float s = scaleFactor();
  return {p.x * s, h - p.y * s};
}

}  // namespace engine::ui
