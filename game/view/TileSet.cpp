#include "game/view/TileSet.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"

namespace {
struct LookRecord {
  std::vector<int> greyColor;

  template <class V>
  void Fields(V& v) {
    v("greyColor", greyColor);
  }
};
}  // namespace

bool TileSet::OnLoaded(const engine::assets::ContentPack& pack, std::string& error) {
  Base = engine::Sprite::FromPack(pack, BaseName, kPixelsPerUnit);
  if (!Base) {
    error = "tile set " + std::to_string(Id) + " has no picture " + BaseName;
    return false;
  }
  cards.clear();
  for (const std::string& name : cardNames) {
    auto sprite = engine::Sprite::FromPack(pack, name, kPixelsPerUnit);
    if (!sprite) {
      error = "tile set " + std::to_string(Id) + " has no picture " + name;
      return false;
    }
    cards.push_back(std::move(sprite));
  }
  if (cards.size() < size_t(kFaceCount)) {
    error = "tile set " + std::to_string(Id) + " has " + std::to_string(cards.size()) +
            " faces, fewer than " + std::to_string(kFaceCount);
    return false;
  }
  if (!ApplyGreyColor(greyColorRgba))
    engine::LogWarning("tile set " + std::to_string(Id) +
                       " has a greyColor that is not a colour; blocked tiles use the stock grey");
  return true;
}

std::shared_ptr<TileSet> TileSet::FromFolder(const std::filesystem::path& dir, int id,
                                             std::string& error) {
  auto set = std::make_shared<TileSet>();
  set->Id = id;
  auto picture = [&](const std::string& name) -> std::shared_ptr<engine::Sprite> {
    std::string bytes;
    const std::filesystem::path file = dir / (name + ".png");
    if (!engine::platform::ReadFile(file, bytes)) return nullptr;
    auto texture = engine::Texture::FromPng(bytes, name);
    return texture ? engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, kPixelsPerUnit)
                   : nullptr;
  };
  set->BaseName = "Base";
  if (!(set->Base = picture(set->BaseName))) {
    error = "no tile body " + (dir / "Base.png").string();
    return nullptr;
  }
  // Faces run face_0, face_1, ... as the packs list them; the first gap ends them.
  for (int f = 0;; ++f) {
    const std::string name = "face_" + std::to_string(f);
    auto sprite = picture(name);
    if (!sprite) break;
    set->cardNames.push_back(name);
    set->cards.push_back(std::move(sprite));
  }
  if (set->cards.size() < size_t(kFaceCount)) {
    error = "no face picture " + (dir / ("face_" + std::to_string(set->cards.size()) + ".png")).string();
    return nullptr;
  }
  std::string look;
  if (engine::platform::ReadFile(dir / "look.json", look) && !set->ReadLook(look)) {
    error = (dir / "look.json").string() + " gives no blocked tint";
    return nullptr;
  }
  return set;
}

bool TileSet::ReadLook(std::string_view recordJson) {
  auto look = engine::serial::FromJson<LookRecord>(recordJson);
  return look && ApplyGreyColor(look->greyColor);
}

bool TileSet::ApplyGreyColor(const std::vector<int>& c) {
  if (c.empty()) return true;
  if (c.size() != 4) return false;
  for (int v : c)
    if (v < 0 || v > 255) return false;
  greyColor = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
  return true;
}
