#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

draw::Quad DrawContext::ToScreen(const Rect& r) const {
  Vec2 tl = canvas.CanvasToScreen({r.x, r.yMax()}), br = canvas.CanvasToScreen({r.xMax(), r.y});
  return draw::Quad{{{tl.x, tl.y}, {br.x, tl.y}, {br.x, br.y}, {tl.x, br.y}}};
}

RectTransform* Graphic::rectTransform() const { return RectOf(gameObject()); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform* rt = rectTransform();
  rt->SetSizeDelta({float(sprite_->rect().w), float(sprite_->rect().h)});
}

void Image::Draw(DrawContext& ctx) {
  Color c = color_;
  c.a *= ctx.alpha;
  if (c.a <= 0.001f) return;
  Rect r = rectTransform()->canvasRect();
  if (sprite_ && type_ == Type::Sliced && sprite_->border() > 0) {
    DrawSliced(ctx, r, c);
    return;
  }
  if (sprite_ && preserveAspect_) {
    float sa = float(sprite_->rect().w) / float(sprite_->rect().h), ra = r.width / std::max(r.height, 1e-3f);
    if (ra > sa) {
      float w = r.height * sa;
      r.x += (r.width - w) / 2, r.width = w;
    } else {
      float h = r.width / sa;
      r.y += (r.height - h) / 2, r.height = h;
    }
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // part of the picture shown (v down)
  if (type_ == Type::Filled) {
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal) {
      if (fillOrigin_ == 0) u1 = fillAmount_;
      else u0 = 1 - fillAmount_;
    } else {
      if (fillOrigin_ == 0) v0 = 1 - fillAmount_;  // grows from the bottom
      else v1 = fillAmount_;
    }
  }
  draw::Quad q = ctx.ToScreen(r);
  // The object's own rotation turns the picture about its pivot (a gear
  // that turns); rotations of its parents are not followed.
  if (const float deg = transform()->localRotation(); deg != 0) {
    const RectTransform* rt = rectTransform();
    const Rect full = rt->canvasRect();
    const Vec2 pivot = ctx.canvas.CanvasToScreen(
        {full.x + full.width * rt->pivot().x, full.y + full.height * rt->pivot().y});
    const float a = -deg * float(M_PI) / 180.0f, cs = std::cos(a), sn = std::sin(a);
    for (Vec2& p : q.p) {
      const Vec2 d{p.x - pivot.x, p.y - pivot.y};
      p = {pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
    }
  }
  if (sprite_) {
    draw::TexturedQuadPart(ctx.display, *sprite_->texture(), sprite_->rect(), q, c, u0, v0, u1, v1);
  } else {
    auto at = [&](float u, float v) {
      return Vec2::Lerp(Vec2::Lerp(q.p[0], q.p[1], u), Vec2::Lerp(q.p[3], q.p[2], u), v);
    };
    draw::FillQuad(ctx.display, draw::Quad{{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}}, c);
  }
}

void Image::DrawSliced(DrawContext& ctx, const Rect& r, Color c) {
  const PixelRect src = sprite_->rect();
  // The border, shrunk where the rectangle is smaller than two of them.
  const int b = std::min({sprite_->border(), src.w / 2, src.h / 2});
  const float bx = std::min(float(b), r.width / 2), by = std::min(float(b), r.height / 2);
  const float xs[4] = {r.x, r.x + bx, r.xMax() - bx, r.xMax()};
  const float ys[4] = {r.yMax(), r.yMax() - by, r.y + by, r.y};  // top down, as the picture's rows
  const int us[4] = {src.x, src.x + b, src.x + src.w - b, src.x + src.w};
  const int vs[4] = {src.y, src.y + b, src.y + src.h - b, src.y + src.h};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const float w = xs[col + 1] - xs[col], h = ys[row] - ys[row + 1];
      if (w <= 0 || h <= 0) continue;
      const PixelRect cell{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
      // Neighbouring cells meet on whole pixels: edges in between would be
      // covered twice or not at all, a visible seam across the panel.
      draw::Quad q = ctx.ToScreen({xs[col], ys[row + 1], w, h});
      for (Vec2& p : q.p) p = {std::round(p.x), std::round(p.y)};
      draw::TexturedQuad(ctx.display, *sprite_->texture(), cell, q, c);
    }
}

}  // namespace engine::ui
