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
  // The pack is usually kept for the run, so its bytes serve the texture.
  return Create(Texture::FromPng(o->data, o->name, pack.weak_from_this().lock()), pivot,
                pixelsPerUnit);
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

namespace {
constexpr int kPad = 2;  // extruded edge: bilinear reads at most one texel beyond

// The part of `rect` of `image` outside which every pixel is clear, in the
// rectangle's own pixels, with one more pixel each way: a smooth sample
// reads the texels around it.
PixelRect VisiblePart(const RgbaImage& image, PixelRect rect) {
  int x0 = rect.w, y0 = rect.h, x1 = -1, y1 = -1;
  for (int y = 0; y < rect.h; ++y)
    for (int x = 0; x < rect.w; ++x)
      if (image.At(rect.x + x, rect.y + y).a != 0)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return x1 < 0 ? PixelRect{} : PixelRect{x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3};
}

// Where each sprite of a pack lands; draws any run of the atlas's rows.
struct AtlasLayout {
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<PixelRect> at;
  std::vector<std::weak_ptr<Sprite>> copies;  // told their visible part as their rows are made
  int width = 0;

  // Rows y to y + h. A source is let go after its last sprite here when
  // its pixels can be made again, so only one is decoded at a time beside
  // the rows being made.
  RgbaImage Rows(int y, int h) const {
    RgbaImage out;
    out.width = width, out.height = h;
    out.rgba.assign(size_t(width) * size_t(h) * 4, 0);
    auto inRows = [&](size_t i) { return at[i].y - kPad < y + h && y < at[i].y + at[i].h + kPad; };
    for (size_t i = 0; i < sprites.size(); ++i) {
      if (!inRows(i)) continue;
      const std::shared_ptr<Texture>& source = sprites[i]->texture();
      const RgbaImage& from = source->image();
      const PixelRect src = sprites[i]->rect(), dst = at[i];
      const int top = std::max(-kPad, y - dst.y), bottom = std::min(dst.h + kPad, y + h - dst.y);
      for (int dy = top; dy < bottom; ++dy)
        for (int dx = -kPad; dx < dst.w + kPad; ++dx) {
          const int sx = src.x + std::clamp(dx, 0, src.w - 1),
                    sy = src.y + std::clamp(dy, 0, src.h - 1);
          out.Set(dst.x + dx, dst.y + dy - y, from.At(sx, sy));
        }
      // Only a sprite made whole here can tell its part.
      if (auto copy = i < copies.size() ? copies[i].lock() : nullptr;
          copy && top == -kPad && bottom == dst.h + kPad)
        copy->SetVisible(VisiblePart(out, {dst.x, dst.y - y, dst.w, dst.h}));
      bool usedLater = false;
      for (size_t j = i + 1; j < sprites.size() && !usedLater; ++j)
        usedLater = inRows(j) && sprites[j]->texture() == source;
      if (!usedLater) source->ReleasePixels();
    }
    return out;
  }
};
}  // namespace

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::Pack(
    const std::vector<std::shared_ptr<Sprite>>& sprites, std::string textureName) {
  constexpr int kMaxSide = 4096;  // what every renderer we target takes
  int widest = 0;
  bool remakable = true;
  for (const auto& s : sprites) {
    if (!s || !s->texture() || !s->texture()->hasPixels()) return {};
    widest = std::max(widest, s->rect().w + 2 * kPad);
    remakable = remakable && s->texture()->canRemakePixels();
  }
  if (sprites.empty() || widest > kMaxSide) return {};
  // Shelves, left to right and top to bottom, in the given order, no wider
  // than `limit`; gives the atlas's size and its shelves' rows.
  auto layout = std::make_shared<AtlasLayout>();
  std::vector<PixelRect>& at = layout->at;
  std::vector<std::pair<int, int>> shelves;
  auto shelve = [&](int limit, int& width, int& height) {  // true: all on one shelf
    at.clear();
    shelves.clear();
    int x = 0, y = 0, shelf = 0;
    width = 0;
    for (const auto& s : sprites) {
      const int w = s->rect().w + 2 * kPad, h = s->rect().h + 2 * kPad;
      if (x + w > limit) shelves.emplace_back(y, shelf), x = 0, y += shelf, shelf = 0;
      at.push_back({x + kPad, y + kPad, s->rect().w, s->rect().h});
      x += w, shelf = std::max(shelf, h), width = std::max(width, x);
    }
    shelves.emplace_back(y, shelf);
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
  layout->sprites = sprites;
  layout->width = width;
  // Sources that can be made again (PNGs, recipes) stay with the atlas, which
  // is made from them when first needed, shelf by shelf in a window, so the
  // whole atlas never sits in memory beside its GPU copy. Sources given as
  // bare pixels are copied now.
  std::shared_ptr<Texture> texture =
      remakable ? Texture::FromBands(
                      width, height, shelves, [layout](int y, int h) { return layout->Rows(y, h); },
                      std::move(textureName))
                : Texture::FromImage(layout->Rows(0, height), std::move(textureName));
  std::vector<std::shared_ptr<Sprite>> out;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = *sprites[i];
    auto copy = Sprite::Create(texture, at[i], s.pivot(), s.pixelsPerUnit(), s.name());
    copy->SetBorder(s.border());
    if (!remakable) copy->SetVisible(VisiblePart(texture->image(), at[i]));
    layout->copies.push_back(copy);
    out.push_back(std::move(copy));
  }
  return out;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace engine
