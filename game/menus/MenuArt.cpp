#include "game/menus/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/play/UiKit.h"

namespace menu_art {
namespace {

using engine::Vec2;
using Shape = std::function<float(float, float)>;

float Len(float x, float y) {
  return std::sqrt(x * x + y * y);
}

float CircleD(float x, float y, float cx, float cy, float r) {
  return Len(x - cx, y - cy) - r;
}

// A box centred at (cx, cy), half sizes hx, hy, corners rounded by r.
float BoxD(float x, float y, float cx, float cy, float hx, float hy, float r = 0) {
  const float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
  return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A thick segment from a to b (a capsule).
float SegmentD(float x, float y, Vec2 a, Vec2 b, float thickness) {
  const Vec2 ab{b.x - a.x, b.y - a.y}, ap{x - a.x, y - a.y};
  const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
  return Len(ap.x - ab.x * t, ap.y - ab.y * t) - thickness / 2;
}

// Each picture is made once per size and key.
std::shared_ptr<engine::Sprite> Cached(const std::string& name, int w, int h, int key,
                                       const Shape& shape) {
  thread_local std::map<std::tuple<std::string, int, int, int>, std::shared_ptr<engine::Sprite>>
      cache;
  auto& slot = cache[{name, w, h, key}];
  if (!slot) slot = play_ui::FromCoverage(w, h, shape, name);
  return slot;
}

}  // namespace

std::shared_ptr<engine::Sprite> Gear(int size) {
  const float c = size / 2.0f, outer = size * 0.47f, inner = size * 0.36f, hole = size * 0.15f;
  return Cached("gear", size, size, 0, [=](float x, float y) {
    const float dx = x - c, dy = y - c, r = Len(dx, dy);
    const float a = std::atan2(dy, dx);
    // Eight teeth: the rim steps out where the angle is near a tooth's middle.
    const float phase = std::abs(std::remainder(a * 8.0f / (2.0f * float(M_PI)), 1.0f));
    const float rim = phase < 0.2f   ? outer
                      : phase < 0.3f ? outer - (outer - inner) * (phase - 0.2f) / 0.1f
                                     : inner;
    return std::max(r - rim, hole - r);
  });
}

std::shared_ptr<engine::Sprite> MusicNote(int size) {
  const float s = float(size);
  return Cached("note", size, size, 0, [=](float x, float y) {
    const float head1 = CircleD(x, y, s * 0.30f, s * 0.76f, s * 0.13f);
    const float head2 = CircleD(x, y, s * 0.72f, s * 0.66f, s * 0.13f);
    const float stem1 = BoxD(x, y, s * 0.405f, s * 0.45f, s * 0.035f, s * 0.31f);
    const float stem2 = BoxD(x, y, s * 0.825f, s * 0.35f, s * 0.035f, s * 0.31f);
    const float beam = SegmentD(x, y, {s * 0.40f, s * 0.17f}, {s * 0.82f, s * 0.07f}, s * 0.12f);
    return std::min({head1, head2, stem1, stem2, beam});
  });
}

std::shared_ptr<engine::Sprite> Speaker(int size) {
  const float s = float(size);
  const std::vector<Vec2> cone{{s * 0.10f, s * 0.36f}, {s * 0.28f, s * 0.36f},
                               {s * 0.50f, s * 0.16f}, {s * 0.50f, s * 0.84f},
                               {s * 0.28f, s * 0.64f}, {s * 0.10f, s * 0.64f}};
  return Cached("speaker", size, size, 0, [=](float x, float y) {
    float d = play_ui::PolygonDistance(cone, x, y);
    // Two arcs to the right of the cone.
    for (float r : {s * 0.18f, s * 0.33f}) {
      const float dx = x - s * 0.52f, dy = y - s * 0.5f;
      const float ring = std::abs(Len(dx, dy) - r) - s * 0.035f;
      const float wedge = std::abs(std::atan2(dy, dx)) - 0.75f;  // only the right side
      d = std::min(d, std::max(ring, wedge * s * 0.3f));
    }
    return d;
  });
}

std::shared_ptr<engine::Sprite> Picture(int size) {
  const float s = float(size);
  const std::vector<Vec2> hills{{s * 0.18f, s * 0.76f},
                                {s * 0.42f, s * 0.42f},
                                {s * 0.56f, s * 0.60f},
                                {s * 0.66f, s * 0.50f},
                                {s * 0.84f, s * 0.76f}};
  return Cached("picture", size, size, 0, [=](float x, float y) {
    const float frame =
        std::abs(BoxD(x, y, s * 0.5f, s * 0.5f, s * 0.42f, s * 0.36f, s * 0.08f)) - s * 0.05f;
    const float sun = CircleD(x, y, s * 0.68f, s * 0.33f, s * 0.08f);
    return std::min({frame, sun, play_ui::PolygonDistance(hills, x, y)});
  });
}

std::shared_ptr<engine::Sprite> BackArrow(int size) {
  const float s = float(size);
  return Cached("back", size, size, 0, [=](float x, float y) {
    const Vec2 tip{s * 0.30f, s * 0.5f};
    return std::min(SegmentD(x, y, tip, {s * 0.62f, s * 0.18f}, s * 0.13f),
                    SegmentD(x, y, tip, {s * 0.62f, s * 0.82f}, s * 0.13f));
  });
}

std::shared_ptr<engine::Sprite> BarChart(int size) {
  const float s = float(size);
  return Cached("bars", size, size, 0, [=](float x, float y) {
    const float base = BoxD(x, y, s * 0.5f, s * 0.84f, s * 0.38f, s * 0.045f, s * 0.03f);
    float d = base;
    const float heights[] = {0.26f, 0.42f, 0.58f};
    for (int i = 0; i < 3; ++i) {
      const float h = s * heights[i];
      d = std::min(d, BoxD(x, y, s * (0.27f + 0.23f * float(i)), s * 0.78f - h / 2, s * 0.08f,
                           h / 2, s * 0.03f));
    }
    return d;
  });
}

std::shared_ptr<engine::Sprite> Check(int size) {
  const float s = float(size);
  return Cached("check", size, size, 0, [=](float x, float y) {
    const Vec2 low{s * 0.40f, s * 0.74f};
    return std::min(SegmentD(x, y, {s * 0.16f, s * 0.50f}, low, s * 0.16f),
                    SegmentD(x, y, low, {s * 0.84f, s * 0.24f}, s * 0.16f));
  });
}

std::shared_ptr<engine::Sprite> Circle(int size) {
  const float c = size / 2.0f;
  return Cached("circle", size, size, 0,
                [=](float x, float y) { return CircleD(x, y, c, c, c - 1); });
}

std::shared_ptr<engine::Sprite> Spotlight(int size, float holeFraction) {
  const float c = size / 2.0f, hole = size * holeFraction;
  const int key = int(holeFraction * 10000);
  // A soft edge two pixels wide, so the hole reads as a light, not a cut.
  return Cached("spotlight", size, size, key,
                [=](float x, float y) { return (hole - Len(x - c, y - c)) / 2.0f; });
}

std::shared_ptr<engine::Sprite> Gradient(int width, int height, engine::Color top,
                                         engine::Color bottom) {
  thread_local std::map<std::tuple<int, int, uint32_t, uint32_t>, std::shared_ptr<engine::Sprite>>
      cache;
  auto pack = [](engine::Color c) {
    const engine::Rgba8 p = engine::ToRgba8(c);
    return uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a;
  };
  auto& slot = cache[{width, height, pack(top), pack(bottom)}];
  if (slot) return slot;
  engine::RgbaImage img;
  img.width = width, img.height = height;
  img.rgba.resize(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    const float k = height > 1 ? float(y) / float(height - 1) : 0;
    const engine::Rgba8 p =
        engine::ToRgba8({top.r + (bottom.r - top.r) * k, top.g + (bottom.g - top.g) * k,
                         top.b + (bottom.b - top.b) * k, top.a + (bottom.a - top.a) * k});
    for (int x = 0; x < width; ++x) img.Set(x, y, p);
  }
  slot = engine::Sprite::Create(engine::Texture::FromImage(std::move(img), "gradient"));
  return slot;
}

}  // namespace menu_art
