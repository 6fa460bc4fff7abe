/*
 * Builds an atlas from its JSON object and the pictures of the same pack. The first bad record
 * drops the partial atlas and returns null with a reason. Sprites cut from one picture share one
 * Image.
 */
#include "engine/assets/SpriteAtlas.h"

#include <map>

#include "engine/serial/Json.h"

namespace engine::assets {
namespace {

struct AtlasRecord {
  std::vector<AtlasSpriteRecord> sprites;
  template <class V>
  void Fields(V& v) {
    v("sprites", sprites);
  }
};

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromPack(const ContentPack& pack, const PackObject& atlas,
                                                   std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<SpriteAtlas> {
    if (error) *error = "atlas '" + atlas.name + "': " + why;
    return nullptr;
  };
  std::string why;
  auto record = serial::FromJson<AtlasRecord>(atlas.data, &why);
  if (!record) return fail(why);
  auto out = std::make_shared<SpriteAtlas>();
  out->name = atlas.name;
  std::map<std::string, std::shared_ptr<Image>> images;  // one decode per picture
  for (const auto& s : record->sprites) {
    if (s.name.empty()) return fail("a sprite without a name");
    // The first use of a picture inserts a null slot, filled below through this reference.
    auto& img = images[s.image];
    if (!img) {
      const PackObject* o = pack.Find(s.image, PackObjectType::Image);
      if (!o) return fail("picture '" + s.image + "' is not in the pack");
      img = DecodeImage(o->name, o->data, &why);
      if (!img) return fail(why);
    }
    AtlasSprite sprite{
        s.name, img, s.x, s.y, s.w == 0 ? img->width : s.w, s.h == 0 ? img->height : s.h};
    // Subtracting avoids an overflow in x + w, and w is known to be positive by then. In a picture
    // 256 wide, a sprite 128 wide may start at 0 to 128; with w given as 0, only x = 0 fits.
    if (sprite.x < 0 || sprite.y < 0 || sprite.w <= 0 || sprite.h <= 0 ||
        sprite.x > img->width - sprite.w || sprite.y > img->height - sprite.h)
      return fail("sprite '" + s.name + "' lies outside its picture");
    out->sprites.push_back(std::move(sprite));
  }
  return out;
}

std::string SpriteAtlas::ToJson(const std::vector<AtlasSpriteRecord>& sprites) {
  AtlasRecord r{sprites};
  return serial::ToJson(r);
}

// The first match wins if names repeat; the pointer holds until sprites changes.
const AtlasSprite* SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& s : sprites) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace engine::assets
