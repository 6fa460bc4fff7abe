// Building blocks of the game's screens: panels with rounded corners,
// labels, buttons with a text label, and the star icon. Sizes are units of
// the 1080×1920 reference canvas; positions are anchored positions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"

namespace play_ui {

// Colours of the game's screens.
namespace palette {
inline constexpr engine::Color Bar{0.04f, 0.10f, 0.10f, 0.78f};
inline constexpr engine::Color Card{0.98f, 0.96f, 0.90f, 1};
inline constexpr engine::Color Ink{0.16f, 0.14f, 0.12f, 1};
inline constexpr engine::Color Jade{0.11f, 0.52f, 0.42f, 1};
inline constexpr engine::Color Amber{0.93f, 0.60f, 0.16f, 1};
inline constexpr engine::Color Crimson{0.76f, 0.22f, 0.20f, 1};
inline constexpr engine::Color Dim{0, 0, 0, 0.55f};
inline constexpr engine::Color StarOff{0.35f, 0.35f, 0.38f, 1};
inline constexpr engine::Color StarOn{1.0f, 0.8f, 0.15f, 1};
}  // namespace palette

// Anchor points of a parent's rectangle, as shares of its width and height.
inline constexpr engine::Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kLeft{0, 0.5f},
    kRight{1, 0.5f};

// White pictures tinted by the image colour, made once per size.
std::shared_ptr<engine::Sprite> RoundedSprite(int width, int height, int radius);
// The four corners of radius `radius`, for a sliced image of any size.
std::shared_ptr<engine::Sprite> RoundedCorners(int radius);
std::shared_ptr<engine::Sprite> StarSprite(int size);
std::shared_ptr<engine::Sprite> PlaySprite(int size);  // a right-pointing triangle
// A white picture of w x h pixels whose opacity is the coverage of the
// shape given by `distance` (signed distance in pixels, negative inside).
std::shared_ptr<engine::Sprite> FromCoverage(int w, int h,
                                             const std::function<float(float, float)>& distance,
                                             const std::string& name);
// Signed distance to a polygon (any winding), for FromCoverage shapes.
float PolygonDistance(const std::vector<engine::Vec2>& pts, float x, float y);

// A UI object under `parent` anchored at `anchor` (fractions of the
// parent), its pivot at `pivot`.
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = {0.5f, 0.5f});
// A node filling its parent.
engine::GameObject* FillNode(engine::GameObject* parent, const std::string& name);
// A flat or rounded panel (radius 0: square corners).
engine::ui::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, engine::Color color,
                         int radius = 0, engine::Vec2 pivot = {0.5f, 0.5f});
// A text filling `parent`, or placed like a node.
engine::ui::Text* Label(engine::GameObject* parent, const std::string& text, float fontSize,
                        engine::Color color = engine::Color::White(), bool bold = false);
engine::ui::Text* LabelAt(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                          engine::Vec2 position, engine::Vec2 size, const std::string& text,
                          float fontSize, engine::Color color, bool bold,
                          engine::ui::TextAlign align);
// A rounded button showing `text`; `onClick` runs when it is tapped.
engine::ui::Button* TextButton(engine::GameObject* parent, const std::string& text,
                               engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                               engine::Color color, std::function<void()> onClick,
                               float fontSize = 44);

}  // namespace play_ui
