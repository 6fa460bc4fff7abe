// Module: textures
//
// A Texture is a picture ready to draw. It keeps its pixels in memory and
// makes the GPU copy for the current display on first draw (and again after
// the display is re-opened), so textures can be loaded before any window
// exists: by headless tools, by content loading at boot, by tests. A
// window's display, which is never re-made, has the pixels dropped once
// they are on the GPU, so a picture is not held twice.
// Update() replaces the pixels of a live texture (a video frame each
// frame): the GPU copy is refreshed in place at the next draw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Image.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
 public:
  // Loading (nullptr, with a log line, when the bytes are not a picture)
  static std::shared_ptr<Texture> FromImage(RgbaImage image, std::string name = {});
  // The PNG's bytes are copied, or, given the `owner` that keeps them alive
  // (the content pack they lie in), read where they lie.
  static std::shared_ptr<Texture> FromPng(std::string_view bytes, std::string name = {},
                                          std::shared_ptr<const void> owner = {});
  // A picture drawn by code, made when its pixels are first needed and
  // made again after they were let go; `make` must give width x height.
  static std::shared_ptr<Texture> FromRecipe(int width, int height, std::function<RgbaImage()> make,
                                             std::string name = {});
  // A picture too big to hold twice, made in horizontal bands: `make(y, h)`
  // gives rows y to y + h (width x h), any such range; `bands` are the
  // (y, h) ranges, top to bottom and covering every row, that a window
  // uploads one at a time, so the whole picture is never in memory beside
  // its GPU copy. Headless, it is made whole.
  static std::shared_ptr<Texture> FromBands(int width, int height,
                                            std::vector<std::pair<int, int>> bands,
                                            std::function<RgbaImage(int y, int h)> make,
                                            std::string name = {});
  // A built-in resource by path without extension: "tilesets/3/Base".
  static std::shared_ptr<Texture> LoadResource(std::string_view path);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const std::string& name() const { return name_; }

  // Pixels. A texture made from a PNG keeps the PNG and decodes it when its
  // pixels are first needed (a drawing, image()), so a picture loaded but
  // never shown (another screen's artwork) holds only its file's bytes; one
  // made from a recipe holds nothing until then.
  bool hasPixels() const;       // in memory, or decodable from its PNG or recipe
  const RgbaImage& image() const;  // decoded if need be; no pixels once dropped for good
  bool pixelsInMemory() const { return !image_.rgba.empty(); }
  // True when pixels let go can be made again (a PNG, a recipe, bands).
  bool canRemakePixels() const { return source_ != nullptr; }
  // Forgets decoded pixels that can be made again; false (kept) when the
  // texture has no PNG or recipe to make them from.
  bool ReleasePixels();
  // Unique to this texture in the process, never reused: frames compare
  // textures by it (an address may be reused by a later texture).
  uint64_t serial() const { return serial_; }
  // Every pixel fully opaque, as of the last upload: drawn at full opacity
  // it needs no blending, which software rasterisers pay for per pixel.
  bool opaque() const { return opaque_; }
  // Smooth (bilinear) scaling; on by default.
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  bool smooth() const { return smooth_; }

  // New pixels, same size or not (false, nothing changed, when `image` is
  // empty or short of pixels). A texture once updated is kept as a
  // streaming texture on the GPU, re-uploaded at the next draw. It counts
  // as a new picture: its serial changes.
  bool Update(const RgbaImage& image);

  // The drawable copy for `renderer` (made or refreshed when needed);
  // `dropPixels`: forget the pixels once copied.
  SDL_Texture* Get(SDL_Renderer* renderer, uint64_t rendererGeneration, bool dropPixels = false);

 private:
  Texture() = default;
  void ReleaseGpu();
  bool Decode() const;  // the PNG or recipe into image_; false (logged once) when it cannot be
  void UploadWhole();   // image_ onto the GPU copy
  bool UploadBands();   // a new GPU copy, band by band; false (logged) when a band fails
  mutable RgbaImage image_;
  // Where the pixels come from when they are not in memory: the PNG as it
  // came, or the recipe. Empty for a picture given as pixels.
  mutable std::function<std::optional<RgbaImage>()> source_;
  std::vector<std::pair<int, int>> bands_;  // with bandMaker_: what a window uploads in turn
  std::function<RgbaImage(int, int)> bandMaker_;
  std::string name_;
  bool smooth_ = true;
  uint64_t serial_ = 0;
  SDL_Texture* gpu_ = nullptr;
  uint64_t generation_ = 0;
  bool stale_ = false;      // pixels changed since the last upload
  bool streaming_ = false;  // updated at least once
  bool opaque_ = false;
};

}  // namespace engine
