// A chapter's level pictures in one sheet: every sprite finds its own
// picture again.
#include <gtest/gtest.h>

#include "game/tools/minimap/LevelSheet.h"

namespace {

engine::RgbaImage Blank(int size) {
  engine::RgbaImage img;
  img.width = img.height = size;
  img.rgba.assign(size_t(size) * size_t(size) * 4, 0);
  return img;
}

TEST(LevelSheet, ASheetKeepsEveryPictureUnderItsName) {
  std::vector<engine::RgbaImage> pictures;
  for (int i = 0; i < 5; ++i) pictures.push_back(Blank(32));
  pictures[3].Set(0, 0, {255, 0, 0, 255});  // a mark to find again
  std::vector<engine::assets::AtlasSpriteRecord> sprites;
  const engine::RgbaImage sheet =
      minimap::MakeSheet(pictures, {"5000", "5001", "5002", "5003", "5004"}, "levels", sprites);
  EXPECT_EQ(sheet.width, 3 * 32) << "ceil(sqrt(5)) columns";
  EXPECT_EQ(sheet.height, 2 * 32);
  ASSERT_EQ(sprites.size(), 5u);
  EXPECT_EQ(sprites[3].name, "5003");
  EXPECT_EQ(sprites[3].image, "levels");
  EXPECT_EQ(sheet.At(sprites[3].x, sprites[3].y), (engine::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(sprites[4].x, 32);
  EXPECT_EQ(sprites[4].y, 32);
}

}  // namespace
