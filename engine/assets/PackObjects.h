// Module: objects delivered out of content packs and built-in resources
//
// Plain, engine-independent forms of the content a pack holds. Pictures and
// sounds stay encoded (PNG, WAV/OGG bytes); the media layer decodes them when
// it draws or plays them. Each decoder checks the bytes and answers nullptr
// with a reason rather than passing on something the media layer would choke on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/ContentPack.h"

namespace engine::assets {

// A named text, the form every text or bytes object takes.
struct TextAsset {
  std::string name;
  std::string text;  // also the raw bytes
  const std::string& bytes() const { return text; }
};

// A picture, kept as its PNG bytes; the size comes from the PNG header.
// It doubles as a texture target: a blank one has a size and no bytes, and
// LoadImage fills it from PNG bytes (engine::Texture::FromPng draws it).
struct Image {
  std::string name;
  std::string encoded;
  int width = 0;
  int height = 0;
  bool alpha = true;
  bool LoadImage(std::string_view png);  // false (unchanged) when not a PNG
};

// A sound clip, kept encoded (RIFF/WAVE or Ogg).
struct Sound {
  std::string name;
  std::string encoded;
};

inline constexpr int kMaxImageSide = 16384;

std::shared_ptr<TextAsset> MakeTextAsset(const PackObject& object);
std::shared_ptr<Image> DecodeImage(std::string_view name, std::string_view bytes,
                                   std::string* error = nullptr);
std::shared_ptr<Sound> DecodeSound(std::string_view name, std::string_view bytes,
                                   std::string* error = nullptr);

}  // namespace engine::assets
