// Module: sprite atlases
//
// A named set of sprites, each a rectangle of a picture in the same pack
// (a chapter's level pictures, say). JSON form of the atlas object:
//   {"sprites":[{"name":"map_5001","image":"sheet","x":0,"y":0,"w":128,"h":128}]}
// A width or height of 0 means the whole picture. Loading checks that every
// picture exists in the pack and every rectangle lies inside it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentPack.h"
#include "engine/assets/PackObjects.h"

namespace engine::assets {

struct AtlasSpriteRecord {
  std::string name;
  std::string image;
  int x = 0, y = 0, w = 0, h = 0;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("image", image);
    v("x", x);
    v("y", y);
    v("w", w);
    v("h", h);
  }
};

struct AtlasSprite {
  std::string name;
  std::shared_ptr<Image> image;
  int x = 0, y = 0, w = 0, h = 0;
};

class SpriteAtlas {
 public:
  static std::shared_ptr<SpriteAtlas> FromPack(const ContentPack& pack, const PackObject& atlas,
                                               std::string* error = nullptr);
  static std::string ToJson(const std::vector<AtlasSpriteRecord>& sprites);

  const AtlasSprite* GetSprite(std::string_view name) const;
  int spriteCount() const { return int(sprites.size()); }

  std::string name;
  std::vector<AtlasSprite> sprites;
};

}  // namespace engine::assets
