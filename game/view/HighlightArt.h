// Pictures of the board's highlights, drawn in code once per world: the
// selection overlay, the two hint glows and the spark that follows a matched
// pair. They match the tile pictures (TilePicture.h: the same size, the top
// surface at the top left) so they sit on a tile at the same position and
// scale.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"

namespace board_art {

std::shared_ptr<engine::Sprite> SelectionSprite();      // warm overlay with a strong rim
std::shared_ptr<engine::Sprite> HintSprite(int index);  // 0 or 1: the glows of the two hint tiles
std::shared_ptr<engine::Sprite> SparkSprite();          // soft round glow
// The keyboard focus: a white ring just outside a tile's top surface, edged
// dark so it shows on light tiles and on the backdrop alike. Its pivot is
// the top surface's centre.
std::shared_ptr<engine::Sprite> FocusSprite();

}  // namespace board_art
