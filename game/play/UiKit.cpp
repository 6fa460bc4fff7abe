#include "game/play/UiKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/play/GameControl.h"

namespace play_ui {
namespace {

using engine::GameObject;
using engine::Vec2;

// Coverage of a pixel by a shape given as a signed distance (negative inside).
uint8_t Cover(float distance) {
  return uint8_t(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::shared_ptr<engine::Sprite> FromCoverage(int w, int h,
                                             const std::function<float(float, float)>& distance,
                                             const std::string& name) {
  // Drawn when first shown: most screens' pictures are never on screen at once.
  auto make = [w, h, distance] {
    engine::RgbaImage img;
    img.width = w, img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = Cover(distance(x + 0.5f, y + 0.5f));
    return img;
  };
  return engine::Sprite::Create(engine::Texture::FromRecipe(w, h, std::move(make), name));
}

std::shared_ptr<engine::Sprite> RoundedSprite(int width, int height, int radius) {
  thread_local std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Sprite>> cache;
  width = std::max(width, 1), height = std::max(height, 1);
  radius = std::clamp(radius, 0, std::min(width, height) / 2);
  auto& slot = cache[{width, height, radius}];
  if (!slot) {
    const float r = float(radius), hw = width / 2.0f, hh = height / 2.0f;
    slot = FromCoverage(
        width, height,
        [=](float x, float y) {
          // Distance to a rectangle with rounded corners.
          const float qx = std::abs(x - hw) - (hw - r), qy = std::abs(y - hh) - (hh - r);
          const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
          return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        "rounded");
  }
  return slot;
}

std::shared_ptr<engine::Sprite> RoundedCorners(int radius) {
  thread_local std::map<int, std::shared_ptr<engine::Sprite>> cache;
  auto& slot = cache[radius];
  if (!slot) {
    // Two pixels of straight edge between the corners: what the middle stretches.
    const auto whole = RoundedSprite(2 * radius + 2, 2 * radius + 2, radius);
    slot = engine::Sprite::Create(whole->texture(), whole->rect());
    slot->SetBorder(radius);
  }
  return slot;
}

// Signed distance to a polygon: the nearest edge, the sign by crossings.
float PolygonDistance(const std::vector<Vec2>& pts, float x, float y) {
  float best = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2 a = pts[j], b = pts[i];
    const Vec2 ab{b.x - a.x, b.y - a.y}, ap{x - a.x, y - a.y};
    const float t =
        std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside ? -best : best;
}

std::shared_ptr<engine::Sprite> StarSprite(int size) {
  thread_local std::map<int, std::shared_ptr<engine::Sprite>> cache;
  auto& slot = cache[size];
  if (!slot) {
    // Five points: the ten corners at the outer radius R and the inner 0.45 R.
    const float c = size / 2.0f, R = size * 0.48f, r = R * 0.45f;
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
      const float a = float(M_PI) * (-0.5f + i / 5.0f);
      const float rad = i % 2 ? r : R;
      pts.push_back({c + rad * std::cos(a), c + rad * std::sin(a) + size * 0.04f});
    }
    slot = FromCoverage(
        size, size, [pts](float x, float y) { return PolygonDistance(pts, x, y); }, "star");
  }
  return slot;
}

std::shared_ptr<engine::Sprite> PlaySprite(int size) {
  thread_local std::map<int, std::shared_ptr<engine::Sprite>> cache;
  auto& slot = cache[size];
  if (!slot) {
    const float s = float(size);
    std::vector<Vec2> pts{{s * 0.18f, s * 0.1f}, {s * 0.9f, s * 0.5f}, {s * 0.18f, s * 0.9f}};
    slot = FromCoverage(
        size, size, [pts](float x, float y) { return PolygonDistance(pts, x, y); }, "play");
  }
  return slot;
}

GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                 Vec2 pivot) {
  auto* go = GameObject::Create(name, parent);
  engine::ui::RectOf(go)->Place(anchor, position, size, pivot);
  return go;
}

GameObject* FillNode(GameObject* parent, const std::string& name) {
  auto* go = GameObject::Create(name, parent);
  engine::ui::RectOf(go)->Stretch();
  return go;
}

engine::ui::Image* Panel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                         Vec2 size, engine::Color color, int radius, Vec2 pivot) {
  auto* img = Node(parent, name, anchor, position, size, pivot)->AddComponent<engine::ui::Image>();
  img->SetColor(color);
  if (radius > 0) {
    // Only the corners are a picture: a full-size one would cost megabytes
    // a panel, held once by us and once by the GPU.
    radius = std::clamp(radius, 1, std::max(1, int(std::min(size.x, size.y)) / 2));
    img->SetSprite(RoundedCorners(radius));
    img->SetType(engine::ui::Image::Type::Sliced);
  }
  return img;
}

engine::ui::Text* Label(GameObject* parent, const std::string& text, float fontSize,
                        engine::Color color, bool bold) {
  auto* t = FillNode(parent, "Text")->AddComponent<engine::ui::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetBold(bold);
  t->SetRaycastTarget(false);
  return t;
}

engine::ui::Text* LabelAt(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size, const std::string& text, float fontSize, engine::Color color,
                          bool bold, engine::ui::TextAlign align) {
  auto* t = Node(parent, name, anchor, position, size)->AddComponent<engine::ui::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetBold(bold);
  t->SetAlignment(align);
  t->SetWrap(false);
  t->SetRaycastTarget(false);
  return t;
}

engine::ui::Button* TextButton(GameObject* parent, const std::string& text, Vec2 anchor,
                               Vec2 position, Vec2 size, engine::Color color,
                               std::function<void()> onClick, float fontSize) {
  auto* img = Panel(parent, "Button " + text, anchor, position, size, color,
                    int(std::min(size.x, size.y) * 0.28f));
  Label(img->gameObject(), text, fontSize, engine::Color::White(), true);
  auto* button = img->gameObject()->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(img);
  if (onClick) button->onClick.Add(std::move(onClick));
  // Every button clicks (the controller relays it to the sound).
  button->onClick.Add([] { GameControl::Instance()->NotifyButtonClick(); });
  return button;
}

}  // namespace play_ui
