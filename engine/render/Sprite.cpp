#include "engine/render/Sprite.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/ContentPack.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
  if (!texture || rect.w <= 0 || rect.h <= 0 || pixelsPerUnit <= 0) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  s->name_ = name.empty() ? s->texture_->name() : std::move(name);
  s->visible_ = {0, 0, rect.w, rect.h};
  return s;
}

void Sprite::SetVisible(PixelRect part) {
  const int x0 = std::clamp(part.x, 0, rect_.w), y0 = std::clamp(part.y, 0, rect_.h);
  const int x1 = std::clamp(part.x + part.w, x0, rect_.w), y1 = std::clamp(part.y + part.h, y0, rect_.h);
  visible_ = {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) return nullptr;
  PixelRect r{0, 0, texture->width(), texture->height()};
  return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromPack(const assets::ContentPack& pack, std::string_view objectName,
                                         float pixelsPerUnit, Vec2 pivot) {
  const assets::PackObject* o = pack.Find(objectName, assets::PackObjectType::Image);
  if (!o) return nullptr;
  return Create(Texture::FromPng(o->data, o->name), pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::LoadResource(std::string_view path, float pixelsPerUnit, Vec2 pivot) {
  return Create(Texture::LoadResource(path), pivot, pixelsPerUnit);
}

bool SpriteAtlas::Add(const std::string& spriteName, PixelRect rect, Vec2 pivot, float pixelsPerUnit) {
  if (!texture_ || rect.x < 0 || rect.y < 0 || rect.x + rect.w > texture_->width() ||
      rect.y + rect.h > texture_->height())
    return false;
  auto s = Sprite::Create(texture_, rect, pivot, pixelsPerUnit, spriteName);
  if (!s) return false;
  sprites_[spriteName] = std::move(s);
  return true;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::Pack(
    const std::vector<std::shared_ptr<Sprite>>& sprites, std::string textureName) {
  constexpr int kPad = 2;         // extruded edge: bilinear reads at most one texel beyond
  constexpr int kMaxSide = 4096;  // what every renderer we target takes
  int widest = 0;
  for (const auto& s : sprites) {
    if (!s || !s->texture() || !s->texture()->hasPixels()) return {};
    widest = std::max(widest, s->rect().w + 2 * kPad);
  }
  if (sprites.empty() || widest > kMaxSide) return {};
  // Shelves, left to right and top to bottom, in the given order, no wider
  // than `limit`; gives the atlas's size.
  std::vector<PixelRect> at;
  auto shelve = [&](int limit, int& width, int& height) {  // true: all on one shelf
    at.clear();
    int x = 0, y = 0, shelf = 0;
    width = 0;
    for (const auto& s : sprites) {
      const int w = s->rect().w + 2 * kPad, h = s->rect().h + 2 * kPad;
      if (x + w > limit) x = 0, y += shelf, shelf = 0;
      at.push_back({x + kPad, y + kPad, s->rect().w, s->rect().h});
      x += w, shelf = std::max(shelf, h), width = std::max(width, x);
    }
    height = y + shelf;
    return y == 0;
  };
  // The shelf width that wastes the fewest pixels: the GPU holds every one.
  int width = 0, height = 0, best = kMaxSide;
  int64_t bestArea = INT64_MAX;
  for (int limit = widest; limit <= kMaxSide; limit += std::max(widest / 8, 1)) {
    const bool oneShelf = shelve(limit, width, height);
    if (height <= kMaxSide && int64_t(width) * height < bestArea)
      bestArea = int64_t(width) * height, best = limit;
    if (oneShelf) break;  // wider changes nothing
  }
  shelve(best, width, height);
  if (height > kMaxSide) return {};
  RgbaImage atlas;
  std::vector<PixelRect> visible;
  atlas.width = width, atlas.height = height;
  atlas.rgba.assign(size_t(width) * size_t(height) * 4, 0);
  for (size_t i = 0; i < sprites.size(); ++i) {
    const std::shared_ptr<Texture>& source = sprites[i]->texture();
    const RgbaImage& from = source->image();
    const PixelRect src = sprites[i]->rect(), dst = at[i];
    int x0 = src.w, y0 = src.h, x1 = -1, y1 = -1;  // the pixels that are not clear
    for (int dy = -kPad; dy < dst.h + kPad; ++dy)
      for (int dx = -kPad; dx < dst.w + kPad; ++dx) {
        const int sx = src.x + std::clamp(dx, 0, src.w - 1),
                  sy = src.y + std::clamp(dy, 0, src.h - 1);
        const Rgba8 px = from.At(sx, sy);
        atlas.Set(dst.x + dx, dst.y + dy, px);
        if (px.a != 0 && dx >= 0 && dy >= 0 && dx < dst.w && dy < dst.h)
          x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx), y1 = std::max(y1, dy);
      }
    // A smooth sample reads the texels around it: one more pixel each way.
    visible.push_back(x1 < 0 ? PixelRect{} : PixelRect{x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3});
    // What came from a PNG can be decoded again if ever drawn on its own;
    // let it go once no later sprite is cut from it, so only one source is
    // decoded at a time beside the atlas.
    const bool usedLater = std::any_of(sprites.begin() + ptrdiff_t(i) + 1, sprites.end(),
                                       [&](const auto& s) { return s->texture() == source; });
    if (!usedLater) source->ReleasePixels();
  }
  auto texture = Texture::FromImage(std::move(atlas), std::move(textureName));
  std::vector<std::shared_ptr<Sprite>> out;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = *sprites[i];
    auto copy = Sprite::Create(texture, at[i], s.pivot(), s.pixelsPerUnit(), s.name());
    copy->SetBorder(s.border());
    copy->SetVisible(visible[i]);
    out.push_back(std::move(copy));
  }
  return out;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace engine
