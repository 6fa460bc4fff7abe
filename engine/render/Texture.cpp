#include "engine/render/Texture.h"

#include <SDL.h>

#include <atomic>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/render/Display.h"

namespace engine {
namespace {
// Runs per upload, video frames included: AND-ed a row at a time so the
// loop vectorises, with an early way out for pictures that are not.
bool AllOpaque(const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  const uint8_t* p = image.rgba.data();
  for (int y = 0; y < image.height; ++y, p += size_t(image.width) * 4) {
    uint8_t all = 255;
    for (int x = 0; x < image.width; ++x) all &= p[size_t(x) * 4 + 3];
    if (all != 255) return false;
  }
  return true;
}

uint64_t NextSerial() {
  static std::atomic<uint64_t> serials{0};
  return ++serials;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromImage(RgbaImage image, std::string name) {
  if (image.empty()) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->serial_ = NextSerial();
  t->image_ = std::move(image);
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::FromPng(std::string_view bytes, std::string name,
                                          std::shared_ptr<const void> owner) {
  // The signature and the header chunk now; the pixels when first needed.
  static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
  };
  constexpr uint32_t kMaxSide = 16384;
  if (bytes.size() < 8 + 8 + 13 || bytes.compare(0, 8, std::string_view(kSignature, 8)) != 0 ||
      u32(8) != 13 || bytes.compare(12, 4, "IHDR") != 0 || u32(16) == 0 || u32(20) == 0 ||
      u32(16) > kMaxSide || u32(20) > kMaxSide) {
    LogWarning("Texture: not a PNG picture: " + name);
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->serial_ = NextSerial();
  if (owner)
    t->source_ = [bytes, owner = std::move(owner)] { return DecodePng(bytes); };
  else
    t->source_ = [png = std::string(bytes)] { return DecodePng(png); };
  t->image_.width = int(u32(16));
  t->image_.height = int(u32(20));
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::FromRecipe(int width, int height,
                                             std::function<RgbaImage()> make, std::string name) {
  if (width <= 0 || height <= 0 || !make) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->serial_ = NextSerial();
  t->source_ = [make = std::move(make)]() -> std::optional<RgbaImage> { return make(); };
  t->image_.width = width;
  t->image_.height = height;
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::FromBands(int width, int height,
                                            std::vector<std::pair<int, int>> bands,
                                            std::function<RgbaImage(int, int)> make,
                                            std::string name) {
  if (width <= 0 || height <= 0 || !make) return nullptr;
  int next = 0;  // the bands cover every row, top to bottom: nothing on the GPU is left unset
  for (auto [y, h] : bands) {
    if (y != next || h <= 0 || h > height - y) return nullptr;
    next = y + h;
  }
  if (next != height) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->serial_ = NextSerial();
  t->source_ = [make, height]() -> std::optional<RgbaImage> { return make(0, height); };
  t->bands_ = std::move(bands);
  t->bandMaker_ = std::move(make);
  t->image_.width = width;
  t->image_.height = height;
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
  auto bytes = resources::LoadBytes(path);
  if (!bytes) {
    LogWarning("Texture: resource not found: " + std::string(path));
    return nullptr;
  }
  return FromPng(*bytes, std::string(path));
}

bool Texture::Decode() const {
  if (!image_.rgba.empty()) return true;
  if (!source_) return false;
  auto img = source_();
  if (!img || img->width != image_.width || img->height != image_.height ||
      img->rgba.size() < size_t(img->width) * size_t(img->height) * 4) {
    LogError("Texture: cannot decode " + name_);
    source_ = nullptr;  // once is enough
    return false;
  }
  image_.rgba = std::move(img->rgba);
  return true;
}

void Texture::UploadWhole() {
  SDL_UpdateTexture(gpu_, nullptr, image_.rgba.data(), image_.width * 4);
  opaque_ = AllOpaque(image_);
}

bool Texture::UploadBands() {
  opaque_ = true;
  for (auto [y, h] : bands_) {
    const RgbaImage band = bandMaker_(y, h);
    if (band.width != image_.width || band.height != h ||
        band.rgba.size() < size_t(band.width) * size_t(h) * 4) {
      LogError("Texture: cannot decode " + name_);
      return false;
    }
    opaque_ = opaque_ && AllOpaque(band);
    const SDL_Rect rows{0, y, band.width, h};
    if (SDL_UpdateTexture(gpu_, &rows, band.rgba.data(), band.width * 4) != 0) {
      LogError(std::string("Texture: cannot update ") + name_ + ": " + SDL_GetError());
      return false;
    }
  }
  return true;
}

bool Texture::hasPixels() const { return !image_.rgba.empty() || source_ != nullptr; }

const RgbaImage& Texture::image() const {
  Decode();
  return image_;
}

bool Texture::ReleasePixels() {
  if (!source_) return false;
  std::vector<uint8_t>().swap(image_.rgba);
  return true;
}

Texture::~Texture() {
  ReleaseGpu();
}

void Texture::ReleaseGpu() {
  // Only destroy the GPU copy while its renderer still lives.
  if (gpu_ && Display::Get() && Display::Get()->generation() == generation_)
    SDL_DestroyTexture(gpu_);
  gpu_ = nullptr;
  generation_ = 0;  // made afresh at the next draw
}

bool Texture::Update(const RgbaImage& image) {
  if (image.empty() || image.rgba.size() < size_t(image.width) * image.height * 4) return false;
  // A new size, or the first update of a static copy: made afresh at the next draw.
  if (image.width != image_.width || image.height != image_.height || !streaming_) ReleaseGpu();
  image_.width = image.width;
  image_.height = image.height;
  image_.rgba.assign(image.rgba.begin(),
                     image.rgba.begin() + ptrdiff_t(size_t(image.width) * image.height * 4));
  source_ = nullptr;  // the picture is no longer the file's or the recipe's
  bandMaker_ = nullptr;
  bands_.clear();
  stale_ = true;
  streaming_ = true;
  serial_ = NextSerial();  // a new picture for frames that compare serials
  return true;
}

SDL_Texture* Texture::Get(SDL_Renderer* renderer, uint64_t rendererGeneration, bool dropPixels) {
  if (generation_ == rendererGeneration && generation_ != 0) {  // null after a failure: logged once
    if (gpu_ && stale_ && Decode()) {
      UploadWhole();
      stale_ = false;
      if (dropPixels) std::vector<uint8_t>().swap(image_.rgba);
    }
    return gpu_;
  }
  // A window keeps only the GPU copy: a picture made in bands goes up band
  // by band rather than whole beside it.
  const bool byBands = dropPixels && !streaming_ && image_.rgba.empty() && bandMaker_;
  if (!byBands && !Decode()) {
    // Dropped for a display that is gone, or a PNG that would not decode.
    LogError("Texture: no pixels left for " + name_);
    gpu_ = nullptr;
    generation_ = rendererGeneration;
    return nullptr;
  }
  gpu_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                           streaming_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                           image_.width, image_.height);
  generation_ = rendererGeneration;
  if (!gpu_) {
    LogError(std::string("Texture: cannot create ") + name_ + ": " + SDL_GetError());
    return nullptr;
  }
  if (!byBands) {
    UploadWhole();
  } else if (!UploadBands()) {
    SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    return nullptr;
  }
  stale_ = false;
  SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(gpu_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (dropPixels) std::vector<uint8_t>().swap(image_.rgba);
  return gpu_;
}

}  // namespace engine
