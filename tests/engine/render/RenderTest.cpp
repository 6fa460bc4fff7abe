// What a player would see of the world: sprites where the camera puts them,
// in sorting order, tinted, and captured on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/MediaRuntime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/OffscreenFrame.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

std::shared_ptr<Sprite> Solid(Rgba8 c, int w = 8, int h = 8, float ppu = 8) {
  RgbaImage img;
  img.width = w, img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, c);
  return Sprite::Create(Texture::FromImage(img), {0.5f, 0.5f}, ppu);  // one world unit
}

class WorldView : public ::testing::Test {
 protected:
  void SetUp() override {
    MediaOptions o;
    o.display.width = 200, o.display.height = 400;
    o.audio = false;
    ASSERT_TRUE(AttachMedia(app, o));
    cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(5);  // 40 px per unit on a 400 px high display
    cam->SetBackgroundColor(Color{0, 0, 0, 1});
  }
  void TearDown() override { DetachMedia(app); }
  SpriteRenderer* Put(Rgba8 c, Vec3 at, int order = 0, std::string layer = "Default") {
    auto* r = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    r->SetSprite(Solid(c));
    r->transform()->SetPosition(at);
    r->SetSortingOrder(order);
    r->SetSortingLayerName(layer);
    return r;
  }
  Rgba8 At(int x, int y) { return Display::Get()->Capture(x, y, 1, 1).At(0, 0); }
  App app{AppOptions::Headless()};
  Camera* cam = nullptr;
};

const Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(WorldView, ASpriteIsDrawnWhereTheCameraSays) {
  Put(kRed, {2, 1, 0});
  app.RunFrames(1);
  // Centre (100, 200) + (2, -1) units * 40 px.
  EXPECT_EQ(At(180, 160), kRed);
  EXPECT_EQ(At(100, 200), kBlack);
  // Moving the camera moves the picture the other way.
  cam->transform()->SetPosition({2, 1, -10});
  EXPECT_EQ(At(100, 200), kRed);
  EXPECT_EQ(cam->WorldToScreenPoint({2, 1, 0}).x, 100);
  EXPECT_NEAR(cam->ScreenToWorldPoint({140, 160}).y, 2.0f, 1e-5f);
}

TEST_F(WorldView, OverlappingSpritesDrawByLayerThenOrderThenDepth) {
  struct Case {
    const char* story;
    int redOrder, blueOrder;
    float redZ, blueZ;
    const char* redLayer;
    Rgba8 seen;
  };
  const Case cases[] = {
      {"higher order on top", 1, 0, 0, 0, "Default", kRed},
      {"lower order below", 0, 1, 0, 0, "Default", kBlue},
      {"same order: nearer (smaller z) on top", 3, 3, -1, 0, "Default", kRed},
      {"same order: farther below", 3, 3, 1, 0, "Default", kBlue},
      {"a later layer beats any order", -50, 50, 0, 0, "TileMoving", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    auto* red = Put(kRed, {0, 0, c.redZ}, c.redOrder, c.redLayer);
    auto* blue = Put(kBlue, {0, 0, c.blueZ}, c.blueOrder);
    EXPECT_EQ(At(100, 200), c.seen);
    DestroyImmediate(red->gameObject());
    DestroyImmediate(blue->gameObject());
  }
}

TEST_F(WorldView, GreyTintDarkensABlockedTile) {
  auto* r = Put(Rgba8{255, 255, 255, 255}, {0, 0, 0});
  r->SetColor(Color{152 / 255.0f, 152 / 255.0f, 152 / 255.0f, 1});
  EXPECT_TRUE(Near(At(100, 200), Rgba8{152, 152, 152, 255}, 2));
  r->SetColor(Color::White());
  EXPECT_EQ(At(100, 200), (Rgba8{255, 255, 255, 255}));
}

TEST_F(WorldView, AnUpdatedTextureShowsItsNewPixelsAtTheNextDraw) {
  auto* r = Put(kRed, {0, 0, 0});
  std::shared_ptr<Texture> texture = r->sprite()->texture();
  EXPECT_EQ(At(100, 200), kRed);  // the GPU copy exists now
  RgbaImage blue = texture->image();
  for (int y = 0; y < blue.height; ++y)
    for (int x = 0; x < blue.width; ++x) blue.Set(x, y, kBlue);
  ASSERT_TRUE(texture->Update(blue));
  EXPECT_EQ(At(100, 200), kBlue);
  // Again, as a video does each frame: the same GPU copy, refreshed.
  const Rgba8 kGreen{0, 255, 0, 255};
  RgbaImage green = blue;
  for (int y = 0; y < green.height; ++y)
    for (int x = 0; x < green.width; ++x) green.Set(x, y, kGreen);
  ASSERT_TRUE(texture->Update(green));
  EXPECT_EQ(At(100, 200), kGreen);
  ASSERT_TRUE(texture->Update(blue));
  EXPECT_EQ(At(100, 200), kBlue);
  // Nothing to show: refused, the old pixels stay.
  EXPECT_FALSE(texture->Update(RgbaImage{}));
  RgbaImage shortOfPixels = blue;
  shortOfPixels.rgba.resize(10);
  EXPECT_FALSE(texture->Update(shortOfPixels));
  EXPECT_EQ(At(100, 200), kBlue);
  // A new size: the sprite still shows its rectangle of the new picture.
  RgbaImage bigger;
  bigger.width = 16, bigger.height = 16;
  bigger.rgba.assign(16 * 16 * 4, 255);
  ASSERT_TRUE(texture->Update(bigger));
  EXPECT_EQ(texture->width(), 16);
  EXPECT_EQ(At(100, 200), (Rgba8{255, 255, 255, 255}));
}

TEST_F(WorldView, HitTestAnswersTheTopMostSpriteFirst) {
  auto* low = Put(kRed, {0, 0, 0}, 0);
  auto* high = Put(kBlue, {0.3f, 0, 0}, 5);
  auto hits = SpriteRenderer::HitTest(*cam, {100, 200});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], high);
  EXPECT_EQ(hits[1], low);
  EXPECT_TRUE(SpriteRenderer::HitTest(*cam, {5, 5}).empty());
}

TEST_F(WorldView, HeadlessDrawsOnlyWhenAPictureIsAskedFor) {
  Put(kRed, {0, 0, 0});
  int64_t before = Display::Get()->framesDrawn();
  app.RunFrames(30);
  EXPECT_EQ(Display::Get()->framesDrawn(), before);
  RgbaImage shot = Display::Get()->Capture();
  EXPECT_EQ(Display::Get()->framesDrawn(), before + 1);
  EXPECT_EQ(shot.width, 200);
  EXPECT_EQ(shot.height, 400);
  // The picture survives a PNG round trip.
  auto back = DecodePng(EncodePng(shot));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->At(100, 200), kRed);
  EXPECT_EQ(back->rgba, shot.rgba);
}

TEST_F(WorldView, AFrameRecordedOffscreenIsDrawnElsewhereAsACaptureDrawsIt) {
  // A picture with detail, so that smooth and nearest sampling, tints,
  // blending, rotation and scale all show in the pixels.
  RgbaImage pattern;
  pattern.width = 7, pattern.height = 5;
  pattern.rgba.resize(7 * 5 * 4);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      pattern.Set(x, y, Rgba8{uint8_t(x * 36), uint8_t(y * 60), uint8_t((x + y) % 2 * 255),
                              uint8_t(120 + x * 20)});
  auto smooth = Texture::FromImage(pattern);
  auto nearest = Texture::FromImage(pattern);
  nearest->SetSmooth(false);
  auto put = [](std::shared_ptr<Texture> t, Vec3 at, float degrees, float scale, Color tint) {
    auto* r = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(std::move(t), {0.5f, 0.5f}, 4));
    r->transform()->SetPosition(at);
    r->transform()->SetLocalRotation(degrees);
    r->transform()->SetLocalScale({scale, scale, 1});
    r->SetColor(tint);
    return r;
  };
  Put(kBlue, {0, 0, 0});
  put(smooth, {0.4f, 0.3f, -1}, 23, 1.7f, Color{1, 0.8f, 0.6f, 0.7f});
  auto* moved = put(nearest, {-0.7f, -1.1f, -2}, -41, 2.3f, Color::White());
  app.RunFrames(1);

  std::optional<OffscreenFrame> frame = Display::Get()->RecordOffscreen();
  ASSERT_TRUE(frame);
  const RgbaImage seen = Display::Get()->Capture();
  // The world goes on; the recorded frame keeps what it showed.
  moved->transform()->SetPosition({3, 3, 0});
  RgbaImage drawn;
  std::thread([&] { drawn = DrawOffscreen(*frame); }).join();
  EXPECT_EQ(drawn.width, seen.width);
  EXPECT_EQ(drawn.height, seen.height);
  EXPECT_TRUE(drawn.rgba == seen.rgba);
  EXPECT_FALSE(Display::Get()->Capture().rgba == seen.rgba);
}

TEST(Pictures, BrokenBytesAreRefusedNotCrashed) {
  EXPECT_FALSE(DecodePng("not a png at all"));
  EXPECT_EQ(Texture::FromPng("\x89PNG\r\n\x1a\n garbage"), nullptr);
  SpriteAtlas atlas(Texture::FromImage(RgbaImage{4, 4, std::vector<uint8_t>(64, 255)}));
  EXPECT_TRUE(atlas.Add("a", {0, 0, 2, 2}));
  EXPECT_FALSE(atlas.Add("outside", {3, 3, 2, 2}));
  EXPECT_NE(atlas.GetSprite("a"), nullptr);
  EXPECT_EQ(atlas.GetSprite("outside"), nullptr);
}

TEST(Pictures, GeneratedTileSetsHaveABodyAndFortyTwoFaces) {
  for (int set = 1; set <= 4; ++set) {
    std::string dir = "tilesets/" + std::to_string(set) + "/";
    auto base = Texture::LoadResource(dir + "Base");
    ASSERT_NE(base, nullptr) << dir;
    for (int f = 0; f < 42; ++f) {
      auto face = Texture::LoadResource(dir + "face_" + std::to_string(f));
      ASSERT_NE(face, nullptr) << dir << f;
      EXPECT_EQ(face->width(), base->width());
      EXPECT_EQ(face->height(), base->height());
    }
  }
}

}  // namespace
}  // namespace engine
