// The character-grid importer: any bytes give a layout whose slots lie in
// the grid the header names, on the layers the text reaches, or a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/tools/importers/Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text =
      importers::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string why;
  auto map = importers::ReadGrid(text, 10000, 0xFFFD, why);
  if (!map) {
    if (why.empty()) std::abort();
    return 0;
  }
  const int W = text[0], H = text[4];
  const size_t cells = text.size() - size_t(W);
  for (const auto& p : map->Positions)
    if (p.x < 0 || p.x >= W || p.y < 0 || p.y >= H || p.z < 0 ||
        size_t(p.z) * size_t(W) * size_t(H) >= cells)
      std::abort();
  return 0;
}
