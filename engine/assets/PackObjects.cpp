/*
 * Wraps raw pack bytes as text, picture and sound objects. The decoders check only the leading
 * bytes, then copy the input unchanged, so a result does not depend on the caller's buffer.
 * Rejected input gives null and, if asked for, a reason.
 */
#include "engine/assets/PackObjects.h"

#include <cstring>

namespace engine::assets {
namespace {

// Each byte goes through uint8_t first, since a negative char would spread ones over the higher
// bits. The bytes 00 00 01 00 read as 256.
uint32_t BigEndian32(const char* p) {
  return (uint32_t(uint8_t(p[0])) << 24) | (uint32_t(uint8_t(p[1])) << 16) |
         (uint32_t(uint8_t(p[2])) << 8) | uint32_t(uint8_t(p[3]));
}

std::nullptr_t ObjectFail(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

std::shared_ptr<TextAsset> MakeTextAsset(const PackObject& object) {
  auto t = std::make_shared<TextAsset>();
  t->name = object.name;
  t->text = object.data;
  return t;
}

std::shared_ptr<Image> DecodeImage(std::string_view name, std::string_view bytes,
                                   std::string* error) {
  static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  // signature, then the IHDR chunk: length 13, "IHDR", width, height, ...
  if (bytes.size() < 8 + 8 + 13 || std::memcmp(bytes.data(), kSignature, 8) != 0)
    return ObjectFail(error, "not a PNG picture");
  if (BigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return ObjectFail(error, "PNG picture without a header chunk");
  const uint32_t w = BigEndian32(bytes.data() + 16);
  const uint32_t h = BigEndian32(bytes.data() + 20);
  // Compared while still unsigned, so a huge value cannot turn negative in the int casts below.
  if (w == 0 || h == 0 || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide))
    return ObjectFail(error, "PNG picture size out of range");
  auto img = std::make_shared<Image>();
  img->name = std::string(name);
  img->encoded = std::string(bytes);
  img->width = int(w);
  img->height = int(h);
  return img;
}

// Decodes into a separate image first, so a failure leaves this one untouched. Name and alpha keep
// their values on success too.
bool Image::LoadImage(std::string_view png) {
  auto decoded = DecodeImage(name, png);
  if (!decoded) return false;
  encoded = std::move(decoded->encoded);
  width = decoded->width;
  height = decoded->height;
  return true;
}

std::shared_ptr<Sound> DecodeSound(std::string_view name, std::string_view bytes,
                                   std::string* error) {
  // Bytes 4 to 7 hold the RIFF size, so the second mark sits at offset 8.
  const bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                   std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
  const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
  if (!wav && !ogg) return ObjectFail(error, "not a WAV or Ogg sound");
  auto s = std::make_shared<Sound>();
  s->name = std::string(name);
  s->encoded = std::string(bytes);
  return s;
}

}  // namespace engine::assets
