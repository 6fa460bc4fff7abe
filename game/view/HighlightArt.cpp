#include "game/view/HighlightArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "game/view/TilePicture.h"
#include "game/view/TileSet.h"

namespace board_art {
namespace {
constexpr int kW = tile_picture::kWidth, kH = tile_picture::kHeight;
constexpr float kTopW = tile_picture::kTopWidth, kTopH = tile_picture::kTopHeight;
constexpr float kRadius = tile_picture::kTopRadius;

// Signed distance from (x, y) to the rounded top surface (negative inside).
float SurfaceDistance(float x, float y) {
  const float hx = kTopW / 2, hy = kTopH / 2;
  const float qx = std::fabs(x - hx) - (hx - kRadius), qy = std::fabs(y - hy) - (hy - kRadius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - kRadius;
}

engine::Rgba8 Over(engine::Rgba8 dst, engine::Rgba8 src) {
  const float sa = src.a / 255.0f, da = dst.a / 255.0f;
  const float a = sa + da * (1 - sa);
  if (a <= 0) return {};
  auto mix = [&](uint8_t s, uint8_t d) {
    return uint8_t(std::lround((s * sa + d * da * (1 - sa)) / a));
  };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), uint8_t(std::lround(a * 255))};
}

// A rim of `rim` px inside the top surface in `edge`, the inside washed
// with `fill`, and a glow of `glow` px fading outwards.
engine::RgbaImage Rim(engine::Rgba8 edge, engine::Rgba8 fill, float rim, float glow) {
  engine::RgbaImage img;
  img.width = kW;
  img.height = kH;
  img.rgba.assign(size_t(kW * kH * 4), 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float d = SurfaceDistance(x + 0.5f, y + 0.5f);
      engine::Rgba8 c{};
      if (d <= -rim)
        c = fill;
      else if (d <= 0)
        c = Over(fill, edge);
      else if (d < glow)
        c = {edge.r, edge.g, edge.b, uint8_t(edge.a * (1 - d / glow) * 0.6f)};
      img.Set(x, y, c);
    }
  return img;
}

constexpr int kSpark = 96;  // the spark's side
constexpr int kFocusMargin = 14;

engine::RgbaImage Spark() {
  constexpr int n = kSpark;
  engine::RgbaImage img;
  img.width = img.height = n;
  img.rgba.assign(size_t(n * n * 4), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1 - r, 0.0f, 1.0f);
      img.Set(x, y, {255, uint8_t(220 + 35 * a), uint8_t(120 + 135 * a * a), uint8_t(255 * a * a)});
    }
  return img;
}

// The tile pictures' pivot is their centre; a highlight uses the same one.
// Drawn when first shown: a level left alone never shows most of them.
std::shared_ptr<engine::Sprite> Make(int width, int height, std::function<engine::RgbaImage()> draw,
                                     const char* name) {
  return engine::Sprite::Create(engine::Texture::FromRecipe(width, height, std::move(draw), name),
                                {0.5f, 0.5f}, TileSet::kPixelsPerUnit);
}

engine::RgbaImage FocusRing() {
  constexpr int margin = kFocusMargin;
  engine::RgbaImage img;
  img.width = int(kTopW) + 2 * margin;
  img.height = int(kTopH) + 2 * margin;
  img.rgba.assign(size_t(img.width * img.height * 4), 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float d = SurfaceDistance(x + 0.5f - margin, y + 0.5f - margin);
      // Dark hairline, white band, dark soft edge, from the surface out.
      auto ramp = [](float v, float a, float b) {
        return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
      };
      const float white = ramp(d, 1.5f, 3) * (1 - ramp(d, 8, 9.5f));
      const float dark = std::max(ramp(d, 0, 1.5f) * (1 - ramp(d, 1.5f, 3)),
                                  ramp(d, 8, 9.5f) * (1 - ramp(d, 9.5f, float(margin))));
      engine::Rgba8 c{};
      if (white > 0) c = {255, 255, 255, uint8_t(std::lround(255 * white))};
      if (dark > 0) c = Over(c, {20, 34, 30, uint8_t(std::lround(170 * dark))});
      img.Set(x, y, c);
    }
  return img;
}

engine::RgbaImage SelectionRim() {
  return Rim({255, 176, 0, 255}, {255, 214, 90, 90}, 7, 5);
}
engine::RgbaImage HintGlow() {
  return Rim({40, 200, 255, 255}, {150, 230, 255, 70}, 8, 6);
}

struct Pictures : engine::WorldService {
  std::shared_ptr<engine::Sprite> selection, hint[2], spark, focus;
};
Pictures& Cache() {
  return engine::World::Current().Service<Pictures>();
}
}  // namespace

std::shared_ptr<engine::Sprite> SelectionSprite() {
  auto& s = Cache().selection;
  if (!s) s = Make(kW, kH, SelectionRim, "board/selection");
  return s;
}

std::shared_ptr<engine::Sprite> HintSprite(int index) {
  const int which = index == 1 ? 1 : 0;
  auto& s = Cache().hint[which];
  // Both glows look alike: the two tiles of a hint differ in the beat of
  // their pulse, not in colour.
  if (!s) s = Make(kW, kH, HintGlow, which ? "board/hint1" : "board/hint0");
  return s;
}

std::shared_ptr<engine::Sprite> SparkSprite() {
  auto& s = Cache().spark;
  if (!s) s = Make(kSpark, kSpark, Spark, "board/spark");
  return s;
}

std::shared_ptr<engine::Sprite> FocusSprite() {
  auto& s = Cache().focus;
  if (!s)
    s = Make(int(kTopW) + 2 * kFocusMargin, int(kTopH) + 2 * kFocusMargin, FocusRing,
             "board/focus");
  return s;
}

}  // namespace board_art
