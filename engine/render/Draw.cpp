#include "engine/render/Draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Display.h"

namespace engine::draw {
namespace {
SDL_Color ToSdl(Color c) {
  auto u = [](float v) { return Uint8(math::Clamp01(v) * 255.0f + 0.5f); };
  return {u(c.r), u(c.g), u(c.b), u(c.a)};
}
const int kIndices[6] = {0, 1, 2, 0, 2, 3};
}  // namespace

void TexturedQuadPart(Display& d, Texture& texture, PixelRect src, const Quad& q, Color tint, float u0, float v0,
                      float u1, float v1) {
  if (tint.a <= 0) return;
  SDL_Texture* t = texture.Get(d.renderer(), d.generation());
  if (!t) return;
  float tw = float(texture.width()), th = float(texture.height());
  float su0 = (src.x + u0 * src.w) / tw, su1 = (src.x + u1 * src.w) / tw;
  float sv0 = (src.y + v0 * src.h) / th, sv1 = (src.y + v1 * src.h) / th;
  // Corners of the part inside the full quad (bilinear in the quad).
  auto at = [&](float u, float v) {
    Vec2 top = Vec2::Lerp(q.p[0], q.p[1], u), bottom = Vec2::Lerp(q.p[3], q.p[2], u);
    return Vec2::Lerp(top, bottom, v);
  };
  Vec2 c[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
  SDL_Color col = ToSdl(tint);
  SDL_Vertex v[4] = {
      {{c[0].x, c[0].y}, col, {su0, sv0}},
      {{c[1].x, c[1].y}, col, {su1, sv0}},
      {{c[2].x, c[2].y}, col, {su1, sv1}},
      {{c[3].x, c[3].y}, col, {su0, sv1}},
  };
  SDL_RenderGeometry(d.renderer(), t, v, 4, kIndices, 6);
}

void TexturedQuad(Display& d, Texture& texture, PixelRect src, const Quad& q, Color tint) {
  TexturedQuadPart(d, texture, src, q, tint, 0, 0, 1, 1);
}

void FillQuad(Display& d, const Quad& q, Color color) {
  if (color.a <= 0) return;
  SDL_Color col = ToSdl(color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{q.p[i].x, q.p[i].y}, col, {0, 0}};
  SDL_RenderGeometry(d.renderer(), nullptr, v, 4, kIndices, 6);
}

void FillRect(Display& d, float x, float y, float w, float h, Color color) {
  FillQuad(d, Quad{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}, color);
}

void SetClip(Display& d, float x, float y, float w, float h) {
  SDL_Rect r{int(std::floor(x)), int(std::floor(y)), std::max(0, int(std::ceil(w))), std::max(0, int(std::ceil(h)))};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // SDL treats an empty rect as "no clip"
  SDL_RenderSetClipRect(d.renderer(), &r);
}

void ClearClip(Display& d) { SDL_RenderSetClipRect(d.renderer(), nullptr); }

bool OnScreen(const Display& d, const Quad& q) {
  float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
  for (const auto& p : q.p) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return x1 >= 0 && y1 >= 0 && x0 <= d.width() && y0 <= d.height();
}

}  // namespace engine::draw
