// Pictures of the menus, drawn once per size at run time: white shapes
// that the images tint (icons), and the spotlight of the customisation
// tutorial. Sizes are pixels of the picture; the UI scales them.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace menu_art {

std::shared_ptr<engine::Sprite> Gear(int size);       // eight teeth round a hole
std::shared_ptr<engine::Sprite> MusicNote(int size);  // two beamed notes
std::shared_ptr<engine::Sprite> Speaker(int size);    // a speaker with two sound waves
std::shared_ptr<engine::Sprite> Picture(int size);    // a framed landscape: the look of the game
std::shared_ptr<engine::Sprite> BackArrow(int size);  // a chevron pointing left
std::shared_ptr<engine::Sprite> Check(int size);      // a tick
std::shared_ptr<engine::Sprite> BarChart(int size);   // three rising bars on a base line
std::shared_ptr<engine::Sprite> Circle(int size);
// A dark square with a round soft-edged hole in the middle, the hole's
// radius `holeFraction` of the side.
std::shared_ptr<engine::Sprite> Spotlight(int size, float holeFraction);
// A vertical two-colour gradient, top to bottom (chapter cards without art).
std::shared_ptr<engine::Sprite> Gradient(int width, int height, engine::Color top,
                                         engine::Color bottom);

}  // namespace menu_art
