// A tile set: the blank tile body drawn under every face, one picture per
// face index, and the tint of its blocked tiles; shared by every tile view
// of the board. Delivered by the content layer from the pack "tileset/<id>"
// as a "TileSet" record whose fields name pictures of the same pack.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentPack.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/view/TilePicture.h"

struct TileSet {
  static constexpr const char* kContentType = "TileSet";
  static constexpr int kFaceCount = 42;  // faces a set must hold at least
  // At this scale a tile's top surface (TilePicture.h) is one scene unit wide.
  static constexpr float kPixelsPerUnit = tile_picture::kTopWidth;
  // The stock tint of blocked tiles, for sets that name none of their own.
  static constexpr engine::Color kGreyColor{152 / 255.0f, 152 / 255.0f, 152 / 255.0f, 1};

  int Id = 0;
  std::shared_ptr<engine::Sprite> Base;                // the blank body
  std::vector<std::shared_ptr<engine::Sprite>> cards;  // face pictures by face index
  // Blocked tiles are drawn in this tint. A dark body needs a deeper grey
  // than an ivory one to look blocked, so a set's record may carry its own.
  engine::Color greyColor = kGreyColor;

  std::string BaseName;  // picture names in the pack
  std::vector<std::string> cardNames;
  // The record's "greyColor": red, green, blue, alpha, 0..255; none: the stock grey.
  std::vector<int> greyColorRgba;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Base", BaseName);
    v("cards", cardNames);
    v("greyColor", greyColorRgba);
  }

  // Picks the pictures out of the pack; a set without its body or with
  // fewer than kFaceCount faces is refused (the board could not draw it).
  // A greyColor that is not four numbers 0..255 is logged and the stock
  // grey used: the set itself is fine to play with.
  bool OnLoaded(const engine::assets::ContentPack& pack, std::string& error);

  // A set read straight from the pictures the art generator draws (Base.png,
  // face_0.png, face_1.png, ... and look.json in one folder), for tools that
  // run before the packs are built from them. Null, with `error` set, when
  // the body or one of the first kFaceCount faces is missing or no PNG, or
  // look.json is not a look; `id` becomes the set's Id.
  static std::shared_ptr<TileSet> FromFolder(const std::filesystem::path& dir, int id,
                                             std::string& error);

  // Reads the record members that are not pictures (greyColor) from JSON
  // text, such as the look.json the art generator writes beside the
  // pictures. False, and the set unchanged, when the text is not a record
  // or the colour is not four numbers 0..255.
  bool ReadLook(std::string_view recordJson);

  // The face picture of `index`, or null when the set has none for it.
  std::shared_ptr<engine::Sprite> Face(int index) const {
    return index >= 0 && size_t(index) < cards.size() ? cards[size_t(index)] : nullptr;
  }

 private:
  bool ApplyGreyColor(const std::vector<int>& rgba);  // false: not a colour, nothing changed
};
