/*
 * Reads and writes pixels of in-memory pictures and converts them to and from PNG through SDL
 * surfaces. Decoding goes through FromSurface, which copies the pixels into an RgbaImage that owns
 * them; encoding wraps the image's own bytes in a temporary surface. Failures come back as an
 * empty optional, an empty string or false.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/Platform.h"

namespace engine {

Rgba8 RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Widening y first keeps the offset of a large picture from overflowing int.
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::Set(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

namespace {
// Takes ownership of `s` and frees it on every path; null, as from a failed load, gives nothing.
std::optional<RgbaImage> FromSurface(SDL_Surface* s) {
  if (!s) return std::nullopt;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!conv) return std::nullopt;
  RgbaImage img;
  img.width = conv->w;
  img.height = conv->h;
  img.rgba.resize(size_t(conv->w) * conv->h * 4);
  // Copied row by row because a surface's pitch may be larger than width * 4, while our rows are
  // packed.
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(&img.rgba[size_t(y) * conv->w * 4], static_cast<uint8_t*>(conv->pixels) + y * conv->pitch,
                size_t(conv->w) * 4);
  SDL_FreeSurface(conv);
  return img;
}
}  // namespace

std::optional<RgbaImage> DecodePng(std::string_view bytes) {
  if (bytes.size() < 8 || bytes.size() > size_t(INT32_MAX)) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return std::nullopt;
  // The 1 makes SDL_image close `rw` whether or not the load works.
  return FromSurface(IMG_LoadTyped_RW(rw, 1, "PNG"));
}

std::optional<RgbaImage> LoadPngFile(const std::filesystem::path& path) {
  return FromSurface(IMG_Load(path.string().c_str()));
}

namespace {
SDL_Surface* ToSurface(const RgbaImage& image) {
  if (image.empty() || image.rgba.size() < size_t(image.width) * image.height * 4) return nullptr;
  // The surface borrows the image's bytes, so the image must outlive it. The const_cast is only
  // for SDL's signature: EncodePng just reads the surface.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                            32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}
}  // namespace

std::string EncodePng(const RgbaImage& image) {
  SDL_Surface* s = ToSurface(image);
  if (!s) return {};
  std::string out;
  // Grow a memory stream: SDL has no growing RWops, so write to a buffer
  // big enough for an uncompressed PNG and trim.
  size_t cap = size_t(image.width) * image.height * 4 + size_t(image.height) * 16 + 4096;
  std::string buf(cap, '\0');
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(cap));
  // The 0 keeps the stream open, so its position afterwards can be read as the PNG's length.
  if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
    Sint64 n = SDL_RWtell(rw);
    if (n > 0) out.assign(buf.data(), size_t(n));
  }
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

// Written beside the target and renamed over it, so that a killed run
// never leaves half a picture under the real name.
bool SavePng(const RgbaImage& image, const std::filesystem::path& path) {
  const std::string bytes = EncodePng(image);
  // A failed encode writes nothing, so a file already at `path` stays as it was.
  return !bytes.empty() && platform::WriteFileAtomic(path, bytes);
}

bool Near(Rgba8 a, Rgba8 b, int t) {
  // The bytes widen to int before subtracting, so 250 - 253 is -3, not a wrapped 253, and passes
  // with t = 3.
  return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t &&
         std::abs(a.a - b.a) <= t;
}

Rgba8 ToRgba8(Color c) {
  auto u = [](float v) { return uint8_t(math::Clamp01(v) * 255.0f + 0.5f); };
  return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

}  // namespace engine
