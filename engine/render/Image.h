// Module: pictures in memory
//
// RgbaImage is a picture as plain RGBA bytes, rows top to bottom: what a
// capture returns, what tests probe, what PNG files decode to. PNG encoding
// and decoding go through SDL2_image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  Rgba8 At(int x, int y) const;  // transparent black outside the picture
  void Set(int x, int y, Rgba8 c);
};

// PNG
std::optional<RgbaImage> DecodePng(std::string_view bytes);  // nothing if not a readable picture
std::optional<RgbaImage> LoadPngFile(const std::filesystem::path& path);
std::string EncodePng(const RgbaImage& image);  // empty on failure
bool SavePng(const RgbaImage& image, const std::filesystem::path& path);

// True when two colours differ by at most `tolerance` in every channel.
bool Near(Rgba8 a, Rgba8 b, int tolerance);
Rgba8 ToRgba8(Color c);

}  // namespace engine
