#include "game/tools/minimap/LevelSheet.h"

#include <algorithm>
#include <cmath>

namespace minimap {

engine::RgbaImage MakeSheet(const std::vector<engine::RgbaImage>& pictures,
                            const std::vector<std::string>& names, const std::string& sheetName,
                            std::vector<engine::assets::AtlasSpriteRecord>& sprites) {
  sprites.clear();
  engine::RgbaImage sheet;
  if (pictures.empty()) return sheet;
  const int columns = int(std::ceil(std::sqrt(double(pictures.size()))));
  const int rows = (int(pictures.size()) + columns - 1) / columns;
  int cellW = 0, cellH = 0;
  for (const auto& p : pictures)
    cellW = std::max(cellW, p.width), cellH = std::max(cellH, p.height);
  sheet.width = columns * cellW, sheet.height = rows * cellH;
  sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int ox = int(i) % columns * cellW, oy = int(i) / columns * cellH;
    const engine::RgbaImage& p = pictures[i];
    for (int y = 0; y < p.height; ++y)
      std::copy_n(&p.rgba[size_t(y) * size_t(p.width) * 4], size_t(p.width) * 4,
                  &sheet.rgba[(size_t(oy + y) * size_t(sheet.width) + size_t(ox)) * 4]);
    sprites.push_back(
        {i < names.size() ? names[i] : std::to_string(i), sheetName, ox, oy, p.width, p.height});
  }
  return sheet;
}

}  // namespace minimap
