// A chapter's level pictures in one sheet, with the sprite atlas that
// finds each again ("minimap/<chapter>": sprites named by map id in
// decimal), so the level list loads one picture a chapter, not 27.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/SpriteAtlas.h"
#include "engine/render/Image.h"

namespace minimap {

// Pictures laid out left to right, top to bottom, in a sheet of
// ceil(sqrt(n)) columns; `sprites` gets one rectangle per picture, named
// by `names` and pointing at the sheet object `sheetName`.
engine::RgbaImage MakeSheet(const std::vector<engine::RgbaImage>& pictures,
                            const std::vector<std::string>& names, const std::string& sheetName,
                            std::vector<engine::assets::AtlasSpriteRecord>& sprites);

}  // namespace minimap
