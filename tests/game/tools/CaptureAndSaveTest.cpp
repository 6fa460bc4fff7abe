// The level pictures as the chapter lists will show them: 128 x 128, the
// layout framed in the middle, the background transparent; the framing's
// sizes, the two-background trick, chapter names that would lead out of
// the pictures' folder, and the shipped atlases holding exactly what the
// capture takes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/SpriteAtlas.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "game/board/MapData.h"
#include "game/content/R2_Embedded.h"
#include "game/tools/editor/ToolsScene.h"
#include "game/tools/minimap/CaptureAndSave.h"
#include "game/view/TileSet.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(PictureFraming, GrowsWithTheLayoutBetweenTwoSizes) {
  const std::pair<float, float> cases[] = {{0, 2.56f}, {3.6f, 2.56f}, {5.7f, 3.73f},
                                           {7.8f, 4.9f}, {20, 4.9f}};
  for (auto [m, size] : cases) EXPECT_NEAR(CaptureAndSave::FrameSize(m), size, 1e-5) << m;
}

engine::RgbaImage Pixels(std::vector<engine::Rgba8> px) {
  engine::RgbaImage img;
  img.width = int(px.size());
  img.height = 1;
  for (auto p : px) img.rgba.insert(img.rgba.end(), {p.r, p.g, p.b, p.a});
  return img;
}

TEST(TransparentCapture, TheBackgroundGoesAndHalfCoveredPixelsStayHalf) {
  // Background, an opaque red tile, a half-opaque white shade, a dark pixel.
  const auto onBlack = Pixels({{0, 0, 0, 255}, {200, 0, 0, 255}, {128, 128, 128, 255}, {0, 0, 0, 0}});
  const auto onWhite = Pixels({{255, 255, 255, 255}, {200, 0, 0, 255}, {255, 255, 255, 255}, {9, 9, 9, 255}});
  const auto out = CaptureAndSave::Transparent(onBlack, onWhite);
  EXPECT_EQ(out.At(0, 0), (engine::Rgba8{0, 0, 0, 0}));
  EXPECT_EQ(out.At(1, 0), (engine::Rgba8{200, 0, 0, 255}));
  EXPECT_EQ(out.At(2, 0), (engine::Rgba8{255, 255, 255, 128}));
  EXPECT_EQ(out.At(3, 0), (engine::Rgba8{9, 9, 9, 255}));  // nothing at all on black: the white render
}

TEST(PictureFolders, AChapterNameMustStayInside) {
  const fs::path root = "/pictures/MiniMap";
  fs::path folder;
  EXPECT_TRUE(CaptureAndSave::ChapterFolder(root, "Spring", folder));
  EXPECT_EQ(folder, root / "Spring");
  for (const char* bad : {"", ".", "..", "../Spring", "a/b", "a\\b"})
    EXPECT_FALSE(CaptureAndSave::ChapterFolder(root, bad, folder)) << bad;
}

TEST(PictureCapture, SavesEachLevelOfAChapterFolderAsATransparentSquare) {
  testing_support::TempDir layouts, out;
  MapData map;
  map.MapId = 31;
  for (int x = 0; x < 12; x += 2)
    for (int y = 0; y < 8; y += 2) map.Positions.emplace_back(x, y, 0, 0);
  map.Positions.emplace_back(4, 2, 1, 0);
  map.Positions.emplace_back(6, 2, 1, 0);
  testing_support::WriteAll(layouts / "map_31.json", map.ToJson());

  tools_scene::HeadlessTools world(CaptureAndSave::kSize, CaptureAndSave::kSize);
  ASSERT_TRUE(world.hasDisplay());
  auto* capture = engine::FindObjectOfType<CaptureAndSave>();
  ASSERT_NE(capture, nullptr);
  auto chapter = std::make_shared<GroupData>();
  chapter->GroupName = "Dunes";
  chapter->lstMaps = {31};
  auto escaping = std::make_shared<GroupData>();
  escaping->GroupName = "../Dunes";
  escaping->lstMaps = {31};
  capture->chapters = {chapter, escaping};
  capture->chapterFolders = {{"Dunes", layouts.path()}, {"../Dunes", layouts.path()}};
  capture->projectFolder = out.path();
  capture->startWait = 0;
  capture->Capture();
  ASSERT_TRUE(world.app().RunUntil([capture] { return !capture->running(); }, 2000));

  ASSERT_EQ(capture->saved, (std::vector<fs::path>{out / "MiniMap" / "Dunes" / "31.png"}));
  ASSERT_EQ(capture->problems.size(), 1u);
  EXPECT_NE(capture->problems[0].find("'../Dunes' leads out of"), std::string::npos);
  EXPECT_FALSE(fs::exists(out / "Dunes"));
  const auto picture = engine::LoadPngFile(out / "MiniMap" / "Dunes" / "31.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 128);
  EXPECT_EQ(picture->height, 128);
  EXPECT_EQ(picture->At(0, 0).a, 0);
  EXPECT_EQ(picture->At(127, 127).a, 0);
  EXPECT_EQ(picture->At(64, 64).a, 255);  // the layout is framed in the middle
}

// The build captures every shipped level in one walk and packs the
// pictures into the chapter atlases the level lists load. The first level
// of the first chapter and the last of the last, captured here on their
// own, must come out pixel for pixel as the game receives them: the same
// tile set, framing and deal (each level's deal is seeded by its id, not
// by the 269 levels before it in the build's walk).
TEST(ShippedLevelPictures, AreTheEditorsCaptureOfTheirLayouts) {
  std::string error;
  const auto tileSet = TileSet::FromFolder(
      engine::platform::ResourcesPath() / "tilesets" / "3", 3, error);
  ASSERT_NE(tileSet, nullptr) << error;
  const std::pair<std::string, int> levels[] = {{"Sunrise", 5000}, {"Waterfall", 5269}};

  testing_support::TempDir out;
  tools_scene::HeadlessTools world(CaptureAndSave::kSize, CaptureAndSave::kSize);
  ASSERT_TRUE(world.hasDisplay());
  auto* capture = engine::FindObjectOfType<CaptureAndSave>();
  ASSERT_NE(capture, nullptr);
  for (const auto& [name, id] : levels) {
    auto chapter = std::make_shared<GroupData>();
    chapter->GroupName = name;
    chapter->lstMaps = {id};
    capture->chapters.push_back(chapter);
  }
  capture->layoutsFolder = fs::path(MAHJONG_SOURCE_DIR) / "assets" / "layouts";
  capture->tileSet = tileSet;
  capture->projectFolder = out.path();
  capture->startWait = 0;
  capture->Capture();
  ASSERT_TRUE(world.app().RunUntil([capture] { return !capture->running(); }, 2000));
  ASSERT_EQ(capture->problems, std::vector<std::string>{});

  for (const auto& [name, id] : levels) {
    SCOPED_TRACE(name + " " + std::to_string(id));
    const auto captured = engine::LoadPngFile(out / "MiniMap" / name / (std::to_string(id) + ".png"));
    ASSERT_TRUE(captured);
    const auto pack = R2_EmbeddedPack("minimap/" + engine::text::ToLower(name), error);
    ASSERT_NE(pack, nullptr) << error;
    const auto* object = pack->Find("minimap");
    ASSERT_NE(object, nullptr);
    const auto atlas = engine::assets::SpriteAtlas::FromPack(*pack, *object, &error);
    ASSERT_NE(atlas, nullptr) << error;
    const auto* sprite = atlas->GetSprite(std::to_string(id));
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->w, captured->width);
    ASSERT_EQ(sprite->h, captured->height);
    const auto sheet = engine::DecodePng(sprite->image->encoded);
    ASSERT_TRUE(sheet);
    int differ = 0, opaque = 0;
    for (int y = 0; y < sprite->h; ++y)
      for (int x = 0; x < sprite->w; ++x) {
        differ += sheet->At(sprite->x + x, sprite->y + y) != captured->At(x, y);
        opaque += captured->At(x, y).a == 255;
      }
    EXPECT_EQ(differ, 0) << "pixels unlike the capture";
    EXPECT_GT(opaque, 500) << "the layout's tiles are in the picture";
  }
}

}  // namespace
