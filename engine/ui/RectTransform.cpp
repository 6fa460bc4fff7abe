#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

RectTransform* RectOf(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  anchorMin_ = anchorMax_ = anchor;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  pivot_ = pivot;
}

void RectTransform::Stretch(float inset) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {-2 * inset, -2 * inset};
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject()->parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
  Vec2 size = sizeDelta_;
  if (auto* c = gameObject()->GetComponent<Canvas>()) {
    size = c->size();
  } else if (RectTransform* p = parentRect()) {
    Rect pr = p->rect();
    size = Vec2{(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height} + sizeDelta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

RectTransform::Frame RectTransform::frame() const {
  Vec3 s3 = gameObject()->transform()->localScale();
  Vec2 s{s3.x, s3.y};
  if (gameObject()->GetComponent<Canvas>()) {
    Rect r = rect();
    return {{-r.x, -r.y}, {1, 1}};  // the canvas fills the screen, unscaled
  }
  RectTransform* p = parentRect();
  if (!p) return {anchoredPosition_, s};
  Rect pr = p->rect();
  Frame pf = p->frame();
  Vec2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  Vec2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  Vec2 pos{amin.x + (amax.x - amin.x) * pivot_.x + anchoredPosition_.x,
           amin.y + (amax.y - amin.y) * pivot_.y + anchoredPosition_.y};
  return {{pf.origin.x + pos.x * pf.scale.x, pf.origin.y + pos.y * pf.scale.y}, {pf.scale.x * s.x, pf.scale.y * s.y}};
}

Rect RectTransform::canvasRect() const {
  Rect r = rect();
  Frame f = frame();
  float x0 = f.origin.x + r.x * f.scale.x, x1 = f.origin.x + r.xMax() * f.scale.x;
  float y0 = f.origin.y + r.y * f.scale.y, y1 = f.origin.y + r.yMax() * f.scale.y;
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vec2 RectTransform::CanvasToLocal(Vec2 p) const {
  Frame f = frame();
  return {f.scale.x != 0 ? (p.x - f.origin.x) / f.scale.x : 0, f.scale.y != 0 ? (p.y - f.origin.y) / f.scale.y : 0};
}

}  // namespace engine::ui
