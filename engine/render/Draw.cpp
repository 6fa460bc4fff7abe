/*
 * Turns sprites, texture parts and filled rectangles into four-vertex quads appended to the
 * display's draw list; nothing is sent to the renderer here. Textured calls first fetch the
 * texture's drawable copy and draw nothing without one, then AddPart works out the texture
 * coordinates and corners of the wanted part. Fills go in with no texture, and a clip applies to
 * the quads recorded after it.
 */
#include "engine/render/Draw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Display.h"

namespace engine::draw {
namespace {
DrawVertex At(Vec2 p, Color c, float u, float v) {
  auto b = [](float x) { return uint8_t(math::Clamp01(x) * 255.0f + 0.5f); };
  return {p.x, p.y, b(c.r), b(c.g), b(c.b), b(c.a), u, v};
}

// The part (u0..u1 across, v0..v1 down) of `src` on the matching part of `q`,
// with `gpu` the texture's drawable copy.
void AddPart(Display& d, Texture& texture, SDL_Texture* gpu, PixelRect src, const Quad& q,
             Color tint, float u0, float v0, float u1, float v1) {
  float tw = float(texture.width()), th = float(texture.height());
  // Texture coordinates are fractions of the whole texture: with src.x 64, src.w 32, a texture 256
  // wide and u0 0.5, su0 is (64 + 16) / 256 = 0.3125.
  float su0 = (src.x + u0 * src.w) / tw, su1 = (src.x + u1 * src.w) / tw;
  float sv0 = (src.y + v0 * src.h) / th, sv1 = (src.y + v1 * src.h) / th;
  // Corners of the part inside the full quad (bilinear in the quad).
  auto at = [&](float u, float v) {
    // Corners go round the quad, so the bottom edge is read from p[3] to p[2] to run the same way
    // as the top.
    Vec2 top = Vec2::Lerp(q.p[0], q.p[1], u), bottom = Vec2::Lerp(q.p[3], q.p[2], u);
    return Vec2::Lerp(top, bottom, v);
  };
  const DrawVertex v[4] = {At(at(u0, v0), tint, su0, sv0), At(at(u1, v0), tint, su1, sv0),
                           At(at(u1, v1), tint, su1, sv1), At(at(u0, v1), tint, su0, sv1)};
  d.drawList().AddQuad(&texture, gpu, v);
}

SDL_Texture* Drawable(Display& d, Texture& texture) {
  return texture.Get(d.renderer(), d.generation(), !d.headless());
}
}  // namespace

void TexturedQuadPart(Display& d, Texture& texture, PixelRect src, const Quad& q, Color tint, float u0, float v0,
                      float u1, float v1) {
  if (tint.a <= 0) return;
  if (SDL_Texture* t = Drawable(d, texture)) AddPart(d, texture, t, src, q, tint, u0, v0, u1, v1);
}

void TexturedQuad(Display& d, Texture& texture, PixelRect src, const Quad& q, Color tint) {
  TexturedQuadPart(d, texture, src, q, tint, 0, 0, 1, 1);
}

void SpriteQuad(Display& d, const Sprite& sprite, const Quad& q, Color tint) {
  if (tint.a <= 0) return;
  Texture& texture = *sprite.texture();
  // First the drawable copy: an atlas made when first drawn tells its
  // sprites their visible parts as it is made.
  SDL_Texture* t = Drawable(d, texture);
  const PixelRect v = sprite.visible(), src = sprite.rect();
  if (!t || v.w <= 0 || v.h <= 0) return;
  // Source and quad are cut by the same fractions, so the picture stays in place: a visible part
  // at x 10, 50 wide, in a sprite 100 wide covers 0.1 to 0.6.
  AddPart(d, texture, t, src, q, tint, float(v.x) / float(src.w), float(v.y) / float(src.h),
          float(v.x + v.w) / float(src.w), float(v.y + v.h) / float(src.h));
}

void FillQuad(Display& d, const Quad& q, Color color) {
  if (color.a <= 0) return;
  const DrawVertex v[4] = {At(q.p[0], color, 0, 0), At(q.p[1], color, 0, 0),
                           At(q.p[2], color, 0, 0), At(q.p[3], color, 0, 0)};
  d.drawList().AddQuad(nullptr, nullptr, v);
}

void FillRect(Display& d, float x, float y, float w, float h, Color color) {
  FillQuad(d, Quad{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}, color);
}

void SetClip(Display& d, float x, float y, float w, float h) {
  DrawClip r{int(std::floor(x)), int(std::floor(y)), std::max(0, int(std::ceil(w))),
             std::max(0, int(std::ceil(h))), true};
  // The pixel used lies wholly off the display and the clip stays on, so nothing shows.
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1, true};  // SDL treats an empty rect as "no clip"
  d.drawList().SetClip(r);
}

void ClearClip(Display& d) {
  d.drawList().SetClip({});
}

bool OnScreen(const Display& d, const Quad& q) {
  float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
  for (const auto& p : q.p) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Tests the bounding box, so a rotated quad may pass when only its box overlaps; touching an
  // edge counts.
  return x1 >= 0 && y1 >= 0 && x0 <= d.width() && y0 <= d.height();
}

}  // namespace engine::draw
