// The first bytes of a PNG file up to its header chunk: enough for code that
// reads a picture's size without decoding it. The CRC is left zero.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

inline std::string PngHeader(uint32_t w, uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [&](uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
  };
  be32(13);
  s += "IHDR";
  be32(w);
  be32(h);
  s += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  be32(0);
  return s;
}

}  // namespace testing_support
