#include "game/menus/SettingArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/play/UiKit.h"

namespace settings_art {
namespace {

using engine::Vec2;
using Distance = std::function<float(float, float)>;

// One picture per name and size in this world.
std::shared_ptr<engine::Sprite> Cached(
    const std::string& name, int size,
    const std::function<std::shared_ptr<engine::Sprite>()>& make) {
  thread_local std::map<std::pair<std::string, int>, std::shared_ptr<engine::Sprite>> cache;
  auto& slot = cache[{name, size}];
  if (!slot) slot = make();
  return slot;
}

std::shared_ptr<engine::Sprite> Shape(const std::string& name, int size, const Distance& d) {
  return Cached(name, size, [&] { return play_ui::FromCoverage(size, size, d, name); });
}

// A white picture whose opacity is alpha(distance from the centre as a
// fraction of the radius, angle in radians).
std::shared_ptr<engine::Sprite> Soft(const std::string& name, int size,
                                     const std::function<float(float, float)>& alpha) {
  return Cached(name, size, [&] {
    // Drawn when first shown, as the shapes are.
    auto make = [size, alpha] {
      engine::RgbaImage img;
      img.width = img.height = size;
      img.rgba.assign(size_t(size) * size_t(size) * 4, 255);
      const float c = size / 2.0f;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const float dx = x + 0.5f - c, dy = y + 0.5f - c;
          const float r = std::sqrt(dx * dx + dy * dy) / c;
          const float a = r >= 1 ? 0 : std::clamp(alpha(r, std::atan2(dy, dx)), 0.0f, 1.0f);
          img.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(a * 255 + 0.5f);
        }
      return img;
    };
    return engine::Sprite::Create(engine::Texture::FromRecipe(size, size, std::move(make), name));
  });
}

std::vector<Vec2> Scaled(std::vector<Vec2> pts, float s) {
  for (Vec2& p : pts) p = p * s;
  return pts;
}

float Circle(float x, float y, Vec2 c, float r) {
  return std::hypot(x - c.x, y - c.y) - r;
}

float Box(float x, float y, Vec2 lo, Vec2 hi, float radius) {
  const Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  const float qx = std::abs(x - c.x) - (h.x - radius), qy = std::abs(y - c.y) - (h.y - radius);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
         radius;
}

}  // namespace

std::shared_ptr<engine::Sprite> ChevronSprite(int size, bool pointsLeft) {
  std::vector<Vec2> pts{{0.70f, 0.10f}, {0.28f, 0.50f}, {0.70f, 0.90f},
                        {0.84f, 0.77f}, {0.54f, 0.50f}, {0.84f, 0.23f}};
  if (!pointsLeft)
    for (Vec2& p : pts) p.x = 1 - p.x;
  pts = Scaled(pts, float(size));
  return Shape(pointsLeft ? "chevron_left" : "chevron_right", size,
               [pts](float x, float y) { return play_ui::PolygonDistance(pts, x, y); });
}

std::shared_ptr<engine::Sprite> LockSprite(int size) {
  const float s = float(size);
  return Shape("lock", size, [s](float x, float y) {
    const float body = Box(x, y, {0.17f * s, 0.44f * s}, {0.83f * s, 0.93f * s}, 0.09f * s);
    // The shackle: the upper half of a ring, with its two legs down to the body.
    const Vec2 c{0.5f * s, 0.40f * s};
    const float r = 0.21f * s, half = 0.055f * s;
    float shackle;
    if (y <= c.y)
      shackle = std::abs(std::hypot(x - c.x, y - c.y) - r) - half;
    else
      shackle = std::min(std::abs(x - (c.x - r)), std::abs(x - (c.x + r))) - half;
    if (y > 0.5f * s) shackle = std::max(shackle, 0.5f * s - y + 1);
    const float keyhole = std::min(Circle(x, y, {0.5f * s, 0.63f * s}, 0.065f * s),
                                   Box(x, y, {0.475f * s, 0.63f * s}, {0.525f * s, 0.79f * s}, 0));
    return std::max(std::min(body, shackle), -keyhole);
  });
}

std::shared_ptr<engine::Sprite> GearSprite(int size) {
  const float s = float(size);
  return Shape("gear", size, [s](float x, float y) {
    const float dx = x - s / 2, dy = y - s / 2;
    const float a = std::atan2(dy, dx);
    // Eight teeth with flat tops: a squared-off wave on the rim.
    const float wave = std::clamp(std::cos(8 * a) * 2.2f, -1.0f, 1.0f);
    const float rim = 0.335f * s + 0.085f * s * (wave * 0.5f + 0.5f);
    const float outer = std::hypot(dx, dy) - rim;
    const float hole = 0.14f * s - std::hypot(dx, dy);
    return std::max(outer, hole);
  });
}

std::shared_ptr<engine::Sprite> NoteSprite(int size) {
  const float s = float(size);
  const std::vector<Vec2> flag =
      Scaled({{0.53f, 0.14f}, {0.82f, 0.32f}, {0.82f, 0.46f}, {0.53f, 0.30f}}, s);
  return Shape("note", size, [s, flag](float x, float y) {
    const float head = (std::hypot((x - 0.37f * s) / 1.25f, y - 0.73f * s) - 0.13f * s);
    const float stem = Box(x, y, {0.47f * s, 0.14f * s}, {0.56f * s, 0.74f * s}, 0);
    return std::min({head, stem, play_ui::PolygonDistance(flag, x, y)});
  });
}

std::shared_ptr<engine::Sprite> SpeakerSprite(int size) {
  const float s = float(size);
  const std::vector<Vec2> cone = Scaled({{0.10f, 0.37f},
                                         {0.28f, 0.37f},
                                         {0.50f, 0.16f},
                                         {0.50f, 0.84f},
                                         {0.28f, 0.63f},
                                         {0.10f, 0.63f}},
                                        s);
  return Shape("speaker", size, [s, cone](float x, float y) {
    float d = play_ui::PolygonDistance(cone, x, y);
    const Vec2 c{0.50f * s, 0.5f * s};
    const float a = std::atan2(y - c.y, x - c.x);
    if (std::abs(a) < 0.8f)
      for (float r : {0.22f * s, 0.36f * s})
        d = std::min(d, std::abs(std::hypot(x - c.x, y - c.y) - r) - 0.035f * s);
    return d;
  });
}

std::shared_ptr<engine::Sprite> SparkleSprite(int size) {
  const float c = size / 2.0f, R = size * 0.48f, r = size * 0.11f;
  std::vector<Vec2> pts;
  for (int i = 0; i < 8; ++i) {
    const float a = engine::math::kPi * i / 4;
    const float rad = i % 2 ? r : R;
    pts.push_back({c + rad * std::cos(a), c + rad * std::sin(a)});
  }
  return Shape("sparkle", size,
               [pts](float x, float y) { return play_ui::PolygonDistance(pts, x, y); });
}

std::shared_ptr<engine::Sprite> GlowSprite(int size) {
  return Soft("glow", size, [](float r, float) { return (1 - r) * (1 - r); });
}

std::shared_ptr<engine::Sprite> RaysSprite(int size) {
  return Soft("rays", size, [](float r, float a) {
    const float ray = std::pow(0.5f + 0.5f * std::cos(14 * a), 3.0f);
    return (0.25f + 0.75f * ray) * std::pow(1 - r, 1.6f) * std::min(1.0f, r * 4);
  });
}

}  // namespace settings_art
