// Module: sprites and sprite atlases
//
// A Sprite is a rectangle of a texture with a pivot and a pixels-per-unit
// scale: a 128-pixel-wide sprite at 100 pixels per unit is 1.28 world units
// wide. The pivot is a fraction of the rectangle measured from its
// bottom-left corner ((0.5, 0.5) is the centre), the point that sits on the
// object's position. Sprites are shared (std::shared_ptr) between views.
//
// A SpriteAtlas is a set of named sprites cut from one texture. Pack makes
// one: sprites drawn side by side from one texture go out in one batch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

namespace assets {
class ContentPack;
}

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // y from the top of the texture
  bool operator==(const PixelRect&) const = default;
};

class Sprite {
 public:
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, std::string name = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  // The picture object `objectName` of a content pack as one sprite (nullptr
  // when the pack has no such picture or its bytes are not a PNG).
  static std::shared_ptr<Sprite> FromPack(const assets::ContentPack& pack, std::string_view objectName,
                                          float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
  // A built-in PNG resource as one sprite (nullptr when missing).
  static std::shared_ptr<Sprite> LoadResource(std::string_view path, float pixelsPerUnit = 100.0f,
                                              Vec2 pivot = {0.5f, 0.5f});

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  PixelRect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  Vec2 size() const { return {rect_.w / pixelsPerUnit_, rect_.h / pixelsPerUnit_}; }  // world units
  // Pixels at each edge that a sliced image keeps at their size while the
  // middle stretches (the same on all four sides); 0: none.
  int border() const { return border_; }
  void SetBorder(int pixels) { border_ = pixels > 0 ? pixels : 0; }
  // The part of the rectangle (in its own pixels, y down) outside which
  // every pixel is clear, with a pixel's margin for smooth scaling: drawing
  // only that part gives the same picture for fewer pixels. The whole
  // rectangle unless told; empty: nothing to draw.
  PixelRect visible() const { return visible_; }
  void SetVisible(PixelRect part);

 private:
  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_ = 100;
  std::string name_;
  int border_ = 0;
  PixelRect visible_;
};

class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::shared_ptr<Texture> texture, std::string name = {})
      : texture_(std::move(texture)), name_(std::move(name)) {}

  // Cuts a named sprite; a rectangle outside the texture is refused (false).
  bool Add(const std::string& spriteName, PixelRect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;  // nullptr when absent
  int spriteCount() const { return int(sprites_.size()); }
  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // Copies of `sprites` (same size, pivot, scale, border, name) cut from one
  // new texture, in the same order; each keeps a ring of its own edge
  // pixels around it, so smooth scaling never blends in a neighbour, and
  // learns the part of it that is not clear (visible()) when its pixels
  // are made. Empty
  // when a sprite is missing, its pixels are gone, or they do not fit. When
  // every source can make its pixels again (PNG, recipe), the atlas keeps
  // them and is made when first needed, a shelf at a time in a window;
  // otherwise it is made now. The sources' decoded pixels are let go where
  // they can be made again.
  static std::vector<std::shared_ptr<Sprite>> Pack(
      const std::vector<std::shared_ptr<Sprite>>& sprites, std::string textureName);

 private:
  std::shared_ptr<Texture> texture_;
  std::string name_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
