// Module: low-level drawing
//
// The few primitives every pass is made of, in display pixels (origin
// top-left, y down): a textured quad with a tint (any four corners, so
// rotation and scale are free), a filled rectangle, a clip rectangle.
// Colours are straight RGBA 0..1; the tint multiplies the texture.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Display;

namespace draw {

// Corners in order: top-left, top-right, bottom-right, bottom-left.
struct Quad {
  Vec2 p[4];
};

// Draws `src` of `texture` onto `corners`. `uv` flips are done by the caller
// reordering corners.
void TexturedQuad(Display& d, Texture& texture, PixelRect src, const Quad& corners, Color tint);
// A sprite's rectangle, part of it only (0..1 across and down): used for
// fill amounts.
void TexturedQuadPart(Display& d, Texture& texture, PixelRect src, const Quad& corners, Color tint, float u0,
                      float v0, float u1, float v1);
// A sprite's rectangle, its visible part only: the same picture as the
// whole, for fewer pixels.
void SpriteQuad(Display& d, const Sprite& sprite, const Quad& corners, Color tint);
void FillQuad(Display& d, const Quad& corners, Color color);
void FillRect(Display& d, float x, float y, float w, float h, Color color);

// Clipping (pixels); an empty clip (w or h <= 0) clips everything away.
void SetClip(Display& d, float x, float y, float w, float h);
void ClearClip(Display& d);

// True when the quad can touch the display at all.
bool OnScreen(const Display& d, const Quad& q);

}  // namespace draw
}  // namespace engine
