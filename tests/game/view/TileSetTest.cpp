// Tile sets as the board gets them: the look a set's record carries, and the
// generated pictures of every built-in set measured the way a player sees
// them on a small phone board: blocked tiles clearly darker than free ones,
// and sides and shadow where the layout expects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/BuiltinResources.h"
#include "engine/platform/Platform.h"
#include "game/view/TilePicture.h"
#include "game/view/TileSet.h"
#include "tests/support/GeneratedArt.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::BuiltinPicture;
using tile_picture::kDepth;
using tile_picture::kTopHeight;
using tile_picture::kTopWidth;

// The look record ---------------------------------------------------------------------------

struct LookCase {
  const char* name;
  const char* json;
  bool accepted;
  engine::Color grey;  // what the set ends up with
};

class TileSetLook : public ::testing::TestWithParam<LookCase> {};

constexpr engine::Color kStock = TileSet::kGreyColor;

INSTANTIATE_TEST_SUITE_P(
    Records, TileSetLook,
    ::testing::Values(
        LookCase{"its_own_grey",
                 R"({"Id":1,"greyColor":[100,102,120,255]})",
                 true,
                 {100 / 255.0f, 102 / 255.0f, 120 / 255.0f, 1}},
        LookCase{"no_grey_keeps_the_stock_one", R"({"Id":3,"Base":"Base"})", true, kStock},
        LookCase{"three_numbers", R"({"greyColor":[1,2,3]})", false, kStock},
        LookCase{"a_number_over_255", R"({"greyColor":[1,2,300,255]})", false, kStock},
        LookCase{"a_negative_number", R"({"greyColor":[-1,2,3,255]})", false, kStock},
        LookCase{"not_numbers", R"({"greyColor":"grey"})", false, kStock},
        LookCase{"not_json", "grey", false, kStock}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TileSetLook, TheRecordSetsTheBlockedTintOrLeavesTheSetAsItWas) {
  TileSet set;
  EXPECT_EQ(set.ReadLook(GetParam().json), GetParam().accepted);
  EXPECT_EQ(set.greyColor, GetParam().grey);
}

// A set read from its art folder -------------------------------------------------------

// What is done to a copy of tile set 3's folder before it is read.
struct FolderCase {
  const char* name;
  const char* file;     // the file changed; null: none
  const char* content;  // its new content; null: removed
  const char* error;    // a part of the error; null: the set is read
};

class TileSetFolder : public ::testing::TestWithParam<FolderCase> {};

INSTANTIATE_TEST_SUITE_P(
    Art, TileSetFolder,
    ::testing::Values(FolderCase{"as_drawn", nullptr, nullptr, nullptr},
                      FolderCase{"its_own_look", "look.json", R"({"greyColor":[100,102,120,255]})",
                                 nullptr},
                      FolderCase{"no_look_keeps_the_stock_grey", "look.json", nullptr, nullptr},
                      FolderCase{"no_body", "Base.png", nullptr, "Base.png"},
                      FolderCase{"a_face_missing", "face_17.png", nullptr, "face_17.png"},
                      FolderCase{"a_face_no_png", "face_0.png", "not a picture", "face_0.png"},
                      FolderCase{"a_look_without_a_colour", "look.json", R"({"greyColor":[1,2]})",
                                 "look.json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TileSetFolder, GivesTheSetItsPackWouldOrSaysWhatIsMissing) {
  namespace fs = std::filesystem;
  const FolderCase& c = GetParam();
  const fs::path art = engine::platform::ResourcesPath() / "tilesets" / "3";
  testing_support::TempDir dir;
  fs::copy(art, dir.path(), fs::copy_options::recursive);
  if (c.file && !c.content) fs::remove(dir / c.file);
  if (c.file && c.content) testing_support::WriteAll(dir / c.file, c.content);

  std::string error;
  const auto set = TileSet::FromFolder(dir.path(), 3, error);
  if (c.error) {
    EXPECT_EQ(set, nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    return;
  }
  ASSERT_NE(set, nullptr) << error;
  EXPECT_EQ(set->Id, 3);
  ASSERT_EQ(set->cards.size(), size_t(TileSet::kFaceCount));
  ASSERT_NE(set->Base, nullptr);
  EXPECT_EQ(set->Base->pixelsPerUnit(), TileSet::kPixelsPerUnit);
  EXPECT_EQ(set->Base->rect().w, tile_picture::kWidth);
  TileSet look;  // the stock grey unless the folder has a look
  if (fs::exists(dir / "look.json")) {
    ASSERT_TRUE(look.ReadLook(testing_support::ReadAll(dir / "look.json")));
  }
  EXPECT_EQ(set->greyColor, look.greyColor);
}

// The generated sets ----------------------------------------------------------------------

// Perceived lightness (CIE L*, 0 black to 100 white) of an sRGB colour.
double Lightness(double r, double g, double b) {
  auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

double Lightness(engine::Rgba8 c, engine::Color tint = engine::Color::White()) {
  return Lightness(c.r / 255.0 * tint.r, c.g / 255.0 * tint.g, c.b / 255.0 * tint.b);
}

engine::Rgba8 Over(engine::Rgba8 top, engine::Rgba8 under) {
  const double a = top.a / 255.0;
  auto mix = [a](uint8_t t, uint8_t u) { return uint8_t(std::lround(t * a + u * (1 - a))); };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), under.a};
}

// Inside the top surface, clear of its rounded corners and edge line.
bool OnTop(int x, int y) {
  const float m = tile_picture::kTopRadius;
  return x >= 3 && y >= 3 && x < kTopWidth - 3 && y < kTopHeight - 3 &&
         !((x < m || x >= kTopWidth - m) && (y < m || y >= kTopHeight - m));
}

// Every built-in set, by id: the art rules draw 1..MAHJONG_TILESET_COUNT.
class BuiltinTileSet : public ::testing::TestWithParam<int> {
 protected:
  std::string Dir() const { return "tilesets/" + std::to_string(GetParam()) + "/"; }
};

INSTANTIATE_TEST_SUITE_P(Generated, BuiltinTileSet, ::testing::Range(1, MAHJONG_TILESET_COUNT + 1),
                         [](const auto& info) { return "set_" + std::to_string(info.param); });

// Over all 42 faces, a blocked tile's top must lose at least this much
// lightness: the ivory set under the stock grey loses about 32; a dark slate
// set under the same grey lost 16, and its free and blocked tiles looked
// alike on a phone.
constexpr double kMinBlockedDrop = 20;

TEST_P(BuiltinTileSet, BlockedTilesLookClearlyDarkerThanFreeOnes) {
  TileSet set;
  auto look = engine::resources::LoadText(Dir() + "look");
  ASSERT_TRUE(look) << "no look.json: the set's blocked tint is unknown";
  ASSERT_TRUE(set.ReadLook(*look));
  const engine::RgbaImage base = BuiltinPicture(Dir() + "Base");
  ASSERT_FALSE(base.empty());
  double free = 0, blocked = 0;
  long n = 0;
  for (int f = 0; f < TileSet::kFaceCount; ++f) {
    const engine::RgbaImage face = BuiltinPicture(Dir() + "face_" + std::to_string(f));
    ASSERT_EQ(face.width, base.width) << "face " << f;
    ASSERT_EQ(face.height, base.height) << "face " << f;
    for (int y = 0; y < int(kTopHeight); ++y)
      for (int x = 0; x < int(kTopWidth); ++x) {
        if (!OnTop(x, y)) continue;
        const engine::Rgba8 c = Over(face.At(x, y), base.At(x, y));
        free += Lightness(c);
        blocked += Lightness(c, set.greyColor);
        ++n;
      }
  }
  free /= double(n);
  blocked /= double(n);
  EXPECT_GE(free - blocked, kMinBlockedDrop)
      << "free L* " << free << ", blocked L* " << blocked << " under the tint ("
      << set.greyColor.r * 255 << ", " << set.greyColor.g * 255 << ", " << set.greyColor.b * 255
      << ")";
}

TEST_P(BuiltinTileSet, TheBodyShowsItsSidesAndShadowWhereTheBoardLaysItOut) {
  const engine::RgbaImage base = BuiltinPicture(Dir() + "Base");
  ASSERT_EQ(base.width, tile_picture::kWidth);
  ASSERT_EQ(base.height, tile_picture::kHeight);
  const int midX = int(kTopWidth / 2), midY = int(kTopHeight / 2);
  const engine::Rgba8 top = base.At(midX, midY);
  EXPECT_EQ(top.a, 255) << "the top surface is solid";
  // The sides, on the right and at the bottom, a layer's depth deep: solid,
  // and darker than the top so a raised tile reads as raised.
  for (auto [x, y] : {std::pair{int(kTopWidth + kDepth / 2), midY},
                      std::pair{midX, int(kTopHeight + kDepth / 2)}}) {
    const engine::Rgba8 side = base.At(x, y);
    EXPECT_EQ(side.a, 255) << "side at " << x << "," << y;
    EXPECT_GE(Lightness(top) - Lightness(side), 10) << "side at " << x << "," << y;
  }
  // Beyond the sides, a soft shadow: partly covering, fading outwards.
  const int past = int(kTopWidth + kDepth) + 2;
  const engine::Rgba8 near = base.At(past, midY), far = base.At(tile_picture::kWidth - 1, midY);
  EXPECT_GT(near.a, 40) << "a shadow right of the sides";
  EXPECT_LT(near.a, 255);
  EXPECT_LT(far.a, near.a) << "the shadow fades";
  // Nothing up or left of the top surface: the layer offsets rely on it.
  EXPECT_EQ(base.At(0, 0).a, 0) << "the rounded corner is clear";
}

TEST_P(BuiltinTileSet, FacesStayInsideTheTopSurface) {
  for (int f = 0; f < TileSet::kFaceCount; ++f) {
    const engine::RgbaImage face = BuiltinPicture(Dir() + "face_" + std::to_string(f));
    ASSERT_FALSE(face.empty()) << "face " << f;
    int outside = 0;
    for (int y = 0; y < face.height; ++y)
      for (int x = 0; x < face.width; ++x)
        if ((x >= kTopWidth || y >= kTopHeight) && face.At(x, y).a > 0) ++outside;
    EXPECT_EQ(outside, 0) << "face " << f << " spills onto the sides";
  }
}

TEST(BuiltinTileSets, EachLooksUnlikeTheOthers) {
  // The previews show each set's body and four of its faces.
  const auto previews = testing_support::BuiltinPictures(
      MAHJONG_TILESET_COUNT, [](int id) { return "tilesets/" + std::to_string(id) + "/preview"; });
  EXPECT_EQ(testing_support::AlikePairs(previews, 20), "");
}

}  // namespace
