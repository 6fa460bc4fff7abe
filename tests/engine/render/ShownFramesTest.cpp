// A window shows a frame only when the picture changed; what it sends is a
// list of batches that keeps the drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/assets/ContentPack.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/MediaRuntime.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

std::shared_ptr<Sprite> SolidSprite(Rgba8 c) {
  RgbaImage img;
  img.width = img.height = 8;
  img.rgba.resize(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.Set(x, y, c);
  return Sprite::Create(Texture::FromImage(img), {0.5f, 0.5f}, 8);
}

class ShownFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    MediaOptions o;
    o.display.width = 200, o.display.height = 400;
    o.display.drawChanges = true;  // headless, but shown like a window
    o.audio = false;
    ASSERT_TRUE(AttachMedia(app, o));
    cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
  }
  void TearDown() override { DetachMedia(app); }
  SpriteRenderer* Put(std::shared_ptr<Sprite> s, float x, int order) {
    auto* r = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(s));
    r->transform()->SetPosition({x, 0, 0});
    r->SetSortingOrder(order);
    return r;
  }
  // Frames drawn by one more frame of the loop.
  int64_t DrawnByAFrame() {
    const int64_t before = Display::Get()->framesDrawn();
    app.Step();
    return Display::Get()->framesDrawn() - before;
  }
  App app{AppOptions::Headless()};
  Camera* cam = nullptr;
};

TEST_F(ShownFrames, AFrameIsShownOnlyWhenThePictureChanged) {
  SpriteRenderer* tile = Put(SolidSprite({255, 0, 0, 255}), 0, 0);
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  auto* label = GameObject::Create("Clock", canvas)->AddComponent<ui::Text>();
  label->SetText("00:01");
  app.Step();  // the first picture

  struct Case {
    const char* story;
    std::function<void()> change;
    int64_t drawn;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, 0},
      {"a tile moved",
       [&] {
         tile->transform()->SetPosition({1, 0, 0});
       },
       1},
      {"a tile went grey",
       [&] {
         tile->SetColor({0.6f, 0.6f, 0.6f, 1});
       },
       1},
      {"the same grey again",
       [&] {
         tile->SetColor({0.6f, 0.6f, 0.6f, 1});
       },
       0},
      {"the camera closed in", [&] { cam->SetOrthographicSize(4); }, 1},
      {"the clock label ticked", [&] { label->SetText("00:02"); }, 1},
      {"the label set to the same words", [&] { label->SetText("00:02"); }, 0},
      {"a tile was hidden", [&] { tile->gameObject()->SetActive(false); }, 1},
      {"the window was uncovered", [] { Display::Get()->Invalidate(); }, 1},
      {"and then nothing", [] {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    c.change();
    EXPECT_EQ(DrawnByAFrame(), c.drawn);
  }
  EXPECT_GE(Display::Get()->framesUnchanged(), 4);
}

TEST_F(ShownFrames, QuadsInARowWithOneTextureGoOutAsOneBatchInDrawingOrder) {
  auto atlas = SolidSprite({255, 255, 255, 255}), other = SolidSprite({0, 0, 255, 255});
  Put(atlas, -2, 0);
  Put(atlas, -1, 1);
  Put(other, 0, 2);
  Put(atlas, 1, 3);  // after `other`: may not join the first batch
  app.Step();
  const DrawList& f = Display::Get()->lastFrame();
  EXPECT_EQ(f.quadCount(), 5) << "the camera's clear, then four tiles";
  ASSERT_EQ(f.batchCount(), 4);
  const auto& b = f.batches();
  EXPECT_EQ(b[0].texture, 0u) << "the clear is a fill";
  EXPECT_EQ(b[1].texture, atlas->texture()->serial());
  EXPECT_EQ(b[1].count, 8u) << "two quads";
  EXPECT_EQ(b[2].texture, other->texture()->serial());
  EXPECT_EQ(b[3].texture, atlas->texture()->serial());
  EXPECT_EQ(b[3].count, 4u);
}

// A fully opaque picture at full opacity goes out without blending (the same
// pixels, less work for a software rasteriser); anything that lets the
// background through keeps blending, or a fading tile would turn solid.
TEST_F(ShownFrames, OnlyOpaquePicturesAtFullOpacitySkipBlending) {
  Display* d = Display::Get();
  d->SetClearColor({0, 0, 0, 1});
  RgbaImage holed;
  holed.width = holed.height = 8;
  holed.rgba.assign(8 * 8 * 4, 255);
  holed.Set(0, 0, {255, 255, 255, 0});
  struct Case {
    const char* story;
    std::shared_ptr<Sprite> sprite;
    float alpha;
    bool opaque;
    bool solid;  // the screen's centre shows the sprite's red alone, not mixed with the backdrop
  };
  const Case cases[] = {
      {"opaque, full opacity", SolidSprite({255, 0, 0, 255}), 1.0f, true, true},
      {"opaque, fading", SolidSprite({255, 0, 0, 255}), 0.5f, false, false},
      {"see-through pixels", SolidSprite({255, 0, 0, 128}), 1.0f, false, false},
      {"one clear pixel", Sprite::Create(Texture::FromImage(holed), {0.5f, 0.5f}, 8), 1.0f,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    SpriteRenderer* r = Put(c.sprite, 0, 0);
    r->SetColor({1, 1, 1, c.alpha});
    const RgbaImage shot = d->Capture();
    ASSERT_FALSE(shot.empty());
    const auto& b = d->lastFrame().batches();
    const auto at = std::find_if(b.begin(), b.end(), [&](const DrawList::Batch& x) {
      return x.texture == c.sprite->texture()->serial();
    });
    ASSERT_NE(at, b.end());
    EXPECT_EQ(at->opaque, c.opaque);
    const int backdrop = shot.At(5, 5).r;
    EXPECT_NEAR(shot.At(100, 200).r, c.solid ? 255 : (255 + backdrop) / 2, 3);
    DestroyImmediate(r->gameObject());
  }
}

// A packed sprite knows the part of it that is not clear and draws only
// that, with the same pixels as the whole; whether its atlas is made at
// once (pixels given) or when first drawn (a PNG it can decode again).
TEST_F(ShownFrames, PackedSpritesDrawOnlyTheirVisiblePartAndLookTheSame) {
  Display* d = Display::Get();
  RgbaImage pic;
  pic.width = pic.height = 16;
  pic.rgba.assign(16 * 16 * 4, 0);  // clear but for a block at 6..9 and one pixel at (12, 7)
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) pic.Set(x, y, {uint8_t(20 * x), uint8_t(20 * y), 90, 255});
  pic.Set(12, 7, {255, 255, 0, 120});
  RgbaImage clear = pic;
  std::fill(clear.rgba.begin(), clear.rgba.end(), 0);
  struct Case {
    const char* story;
    std::shared_ptr<Texture> texture;
  };
  const Case cases[] = {
      {"made at once", Texture::FromImage(pic)},
      {"made when first drawn", Texture::FromPng(EncodePng(pic))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    // 40 pixels a unit on screen: one texel a pixel, so even a nearest
    // sample reads the same texel from either quad.
    auto whole = Sprite::Create(c.texture, {0.5f, 0.5f}, 40);
    auto packed = SpriteAtlas::Pack({whole, SolidSprite({0, 0, 255, 255})}, "atlas");
    ASSERT_EQ(packed.size(), 2u);
    SpriteRenderer* r = Put(whole, 0, 0);
    const RgbaImage before = d->Capture();
    r->SetSprite(packed[0]);
    const RgbaImage after = d->Capture();
    EXPECT_EQ(packed[0]->visible(), (PixelRect{5, 5, 9, 6})) << "the block and the pixel, and one more";
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.rgba, after.rgba);
    DestroyImmediate(r->gameObject());
  }
  // Nothing to draw: no quad at all.
  auto none = SpriteAtlas::Pack({Sprite::Create(Texture::FromImage(clear))}, "clear");
  ASSERT_EQ(none.size(), 1u);
  Put(none[0], 0, 0);
  d->Capture();
  EXPECT_EQ(none[0]->visible().w, 0);
  for (const auto& b : d->lastFrame().batches()) EXPECT_NE(b.texture, none[0]->texture()->serial());
}

// Other code's triangles (the level editor's panels) recorded by a pass of
// its own: drawn in the frame, not wiped by it, and compared like the rest.
TEST_F(ShownFrames, TrianglesOfAPassArePartOfThePicture) {
  Display* d = Display::Get();
  d->SetClearColor({0, 0, 0, 1});
  uint8_t green = 255;
  const int pass = d->AddPass(6000, [&green](Display& display) {
    // Two triangles over the top half of the 200 x 400 screen.
    const DrawVertex v[4] = {{0, 0, 0, green, 0, 255, 0, 0},
                             {200, 0, 0, green, 0, 255, 0, 0},
                             {200, 200, 0, green, 0, 255, 0, 0},
                             {0, 200, 0, green, 0, 255, 0, 0}};
    const int i[6] = {0, 1, 2, 0, 2, 3};
    display.drawList().SetClip({0, 0, 100, 400, true});  // the left half of them only
    display.drawList().AddTriangles(nullptr, v, 4, i, 6);
    display.drawList().SetClip({});
  });
  EXPECT_EQ(DrawnByAFrame(), 1);
  const RgbaImage shot = d->Capture();
  ASSERT_FALSE(shot.empty());
  const Rgba8 backdrop = shot.At(150, 300);
  ASSERT_NE(backdrop.g, 255);
  EXPECT_EQ(shot.At(50, 100).g, 255) << "drawn, and not cleared by the frame";
  EXPECT_EQ(shot.At(150, 100).g, backdrop.g) << "under its clip";
  EXPECT_EQ(shot.At(50, 300).g, backdrop.g);
  EXPECT_EQ(DrawnByAFrame(), 0) << "the same triangles: the same picture";
  green = 128;
  EXPECT_EQ(DrawnByAFrame(), 1) << "a changed colour is a new picture";
  d->RemovePass(pass);
  EXPECT_EQ(DrawnByAFrame(), 1) << "and so is their going";
}

TEST_F(ShownFrames, HeadlessWithoutDrawChangesShowsNothing) {
  DetachMedia(app);
  MediaOptions o;
  o.display.width = 50, o.display.height = 50;
  o.audio = false;
  ASSERT_TRUE(AttachMedia(app, o));
  Put(SolidSprite({255, 0, 0, 255}), 0, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(DrawnByAFrame(), 0);
  EXPECT_EQ(Display::Get()->framesUnchanged(), 0) << "not even recorded";
}

TEST(SpriteAtlasPack, CopiesEverySpriteIntoOneTextureWithItsEdgesAround) {
  RgbaImage a;
  a.width = 3, a.height = 2;
  a.rgba.resize(3 * 2 * 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) a.Set(x, y, {uint8_t(10 * x), uint8_t(100 + y), 7, 255});
  auto first = Sprite::Create(Texture::FromImage(a), {0.2f, 0.8f}, 50);
  first->SetBorder(1);
  auto second = SolidSprite({0, 0, 255, 255});
  auto packed = SpriteAtlas::Pack({first, second}, "atlas");
  ASSERT_EQ(packed.size(), 2u);
  EXPECT_EQ(packed[0]->texture(), packed[1]->texture());
  EXPECT_EQ(packed[0]->pivot(), first->pivot());
  EXPECT_EQ(packed[0]->pixelsPerUnit(), 50);
  EXPECT_EQ(packed[0]->border(), 1);
  EXPECT_EQ(packed[0]->size(), first->size());
  const RgbaImage& atlas = packed[0]->texture()->image();
  const PixelRect r = packed[0]->rect();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(atlas.At(r.x + x, r.y + y), a.At(x, y));
  EXPECT_EQ(atlas.At(r.x - 1, r.y - 1), a.At(0, 0)) << "the edge repeats outside";
  EXPECT_EQ(atlas.At(r.x + 3, r.y + 2), a.At(2, 1));
  const PixelRect r2 = packed[1]->rect();
  EXPECT_EQ(atlas.At(r2.x + 4, r2.y + 4), (Rgba8{0, 0, 255, 255}));
  EXPECT_FALSE(r.x < r2.x + r2.w && r2.x < r.x + r.w && r.y < r2.y + r2.h && r2.y < r.y + r.h)
      << "no overlap";

  EXPECT_TRUE(SpriteAtlas::Pack({first, nullptr}, "x").empty()) << "a sprite missing";

  // Forty-three tiles of a tile set's shape in one atlas: shelves of the
  // width that wastes least, not one long strip (the GPU keeps every pixel).
  RgbaImage face;
  face.width = 128, face.height = 160;
  face.rgba.assign(128 * 160 * 4, 90);
  std::vector<std::shared_ptr<Sprite>> faces(43, Sprite::Create(Texture::FromImage(face)));
  auto set = SpriteAtlas::Pack(faces, "set");
  ASSERT_EQ(set.size(), 43u);
  const auto& whole = *set[0]->texture();
  EXPECT_LE(int64_t(whole.width()) * whole.height(), int64_t(132 * 164 * 43) * 12 / 10)
      << whole.width() << "x" << whole.height();
}

TEST(PngTextures, DecodeWhenFirstNeededAndLetTheirPixelsGo) {
  RgbaImage pic;
  pic.width = 3, pic.height = 5;
  pic.rgba.assign(3 * 5 * 4, 200);
  auto t = Texture::FromPng(EncodePng(pic), "pic");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 5);
  EXPECT_FALSE(t->pixelsInMemory()) << "nothing decoded for a picture not yet used";
  EXPECT_TRUE(t->hasPixels());
  EXPECT_EQ(t->image().rgba, pic.rgba);
  EXPECT_TRUE(t->pixelsInMemory());
  EXPECT_TRUE(t->ReleasePixels());
  EXPECT_FALSE(t->pixelsInMemory());
  EXPECT_EQ(t->image().rgba, pic.rgba) << "decoded again";

  auto made = Texture::FromImage(pic);
  EXPECT_FALSE(made->ReleasePixels()) << "a made picture has no file to come back from";
  EXPECT_TRUE(made->pixelsInMemory());

  // A header that promises a picture its body does not hold: the texture
  // exists, its pixels never come.
  std::string broken = EncodePng(pic).substr(0, 40);
  LogCapture log;
  auto bad = Texture::FromPng(broken, "broken");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->image().rgba.empty());
  EXPECT_FALSE(bad->hasPixels());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot decode broken"));
}

TEST(PngTextures, ASpriteFromAPackReadsThePictureWhereItLiesAndKeepsThePack) {
  RgbaImage pic;
  pic.width = 2, pic.height = 3;
  pic.rgba.assign(2 * 3 * 4, 77);
  std::string bytes;
  ASSERT_TRUE(
      assets::WritePack({{"pic", assets::PackObjectType::Image, "", EncodePng(pic)}}, bytes));
  auto pack = assets::ContentPack::Open(bytes);
  ASSERT_NE(pack, nullptr);
  auto sprite = Sprite::FromPack(*pack, "pic");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(pack.use_count(), 2) << "the texture holds the pack instead of a copy";
  pack.reset();
  EXPECT_EQ(sprite->texture()->image().rgba, pic.rgba) << "decoded from the kept pack";

  // A pack not held by a shared pointer: its bytes are copied.
  assets::ContentPack onStack = *assets::ContentPack::Open(bytes);
  auto copied = Sprite::FromPack(onStack, "pic");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->texture()->image().rgba, pic.rgba);
}

TEST(RecipeTextures, AreMadeWhenFirstNeededAndOnceForAPackOfSpritesCutFromThem) {
  int made = 0;
  auto recipe = [&made] {
    ++made;
    RgbaImage img;
    img.width = 4, img.height = 2;
    img.rgba.resize(4 * 2 * 4);
    for (int x = 0; x < 4; ++x)
      img.Set(x, 0, {uint8_t(50 * x), 9, 9, 255}), img.Set(x, 1, {1, 2, 3, 4});
    return img;
  };
  auto t = Texture::FromRecipe(4, 2, recipe, "drawn");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(made, 0) << "nothing drawn for a picture not yet used";
  EXPECT_TRUE(t->hasPixels());

  // Two sprites cut from it: the atlas is made when first needed, from one
  // making of the picture, which is let go after.
  auto left = Sprite::Create(t, PixelRect{0, 0, 2, 2}),
       right = Sprite::Create(t, PixelRect{2, 0, 2, 2});
  auto packed = SpriteAtlas::Pack({left, right}, "atlas");
  ASSERT_EQ(packed.size(), 2u);
  EXPECT_EQ(made, 0) << "nothing made for an atlas not yet used";
  const RgbaImage& atlas = packed[1]->texture()->image();
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(t->pixelsInMemory());
  EXPECT_EQ(atlas.At(packed[1]->rect().x + 1, packed[1]->rect().y), (Rgba8{150, 9, 9, 255}));
  EXPECT_EQ(t->image().At(3, 1), (Rgba8{1, 2, 3, 4})) << "made again when needed";
  EXPECT_EQ(made, 2);

  // A recipe that gives another size than promised: never pixels, logged.
  LogCapture log;
  auto wrong = Texture::FromRecipe(5, 5, recipe, "wrong");
  EXPECT_TRUE(wrong->image().rgba.empty());
  EXPECT_FALSE(wrong->hasPixels());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot decode wrong"));
  EXPECT_EQ(Texture::FromRecipe(0, 3, recipe), nullptr);
}

// A world of its own with a display: the dummy video driver opens a
// "window" too, which drops pictures' pixels once they are on the GPU.
class OwnDisplay {
 public:
  OwnDisplay(bool headless, int width, int height) : app_(Options(headless)) {
    MediaOptions media;
    media.display.width = width, media.display.height = height;
    media.audio = false;
    attached_ = AttachMedia(app_, media);
  }
  ~OwnDisplay() {
    if (attached_) DetachMedia(app_);
  }
  bool attached() const { return attached_; }
  App& app() { return app_; }

 private:
  static AppOptions Options(bool headless) {
    AppOptions o = AppOptions::Headless();
    o.headless = headless;
    return o;
  }
  App app_;
  bool attached_ = false;
};

// A picture of three bands in three colours, recording which rows it was asked for.
std::shared_ptr<Texture> Striped(std::vector<std::pair<int, int>>& asked) {
  return Texture::FromBands(
      4, 6, {{0, 1}, {1, 3}, {4, 2}},
      [&asked](int y, int h) {
        asked.emplace_back(y, h);
        RgbaImage rows;
        rows.width = 4, rows.height = h;
        rows.rgba.resize(size_t(4 * h * 4));
        for (int r = 0; r < h; ++r)
          for (int x = 0; x < 4; ++x)
            rows.Set(x, r,
                     y + r < 1   ? Rgba8{255, 0, 0, 255}
                     : y + r < 4 ? Rgba8{0, 255, 0, 255}
                                 : Rgba8{0, 0, 255, 255});
        return rows;
      },
      "striped");
}

TEST(BandTextures, AWindowUploadsThemBandByBandHeadlessMakesThemWhole) {
  std::vector<std::pair<int, int>> asked;
  EXPECT_EQ(Texture::FromBands(4, 6, {{0, 2}, {3, 3}}, [](int, int) { return RgbaImage{}; }),
            nullptr)
      << "a row no band covers";
  EXPECT_EQ(Texture::FromBands(4, 6, {{0, 2}}, [](int, int) { return RgbaImage{}; }), nullptr);
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    OwnDisplay display(headless, 4, 6);
    ASSERT_TRUE(display.attached());
    GameObject::Create("Main Camera")->AddComponent<Camera>()->SetOrthographicSize(3);
    asked.clear();
    auto texture = Striped(asked);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(asked.empty()) << "nothing made before it is drawn";
    GameObject::Create("S")->AddComponent<SpriteRenderer>()->SetSprite(
        Sprite::Create(texture, {0.5f, 0.5f}, 1));
    const RgbaImage shot = Display::Get()->Capture();
    const std::vector<std::pair<int, int>> whole{{0, 6}}, bands{{0, 1}, {1, 3}, {4, 2}};
    EXPECT_EQ(asked, headless ? whole : bands);
    EXPECT_EQ(texture->pixelsInMemory(), headless);
    EXPECT_EQ(shot.At(2, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(shot.At(1, 2), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(shot.At(2, 5), (Rgba8{0, 0, 255, 255}));
  }
}

TEST(WindowTextures, AWindowDropsAPicturesPixelsOnceTheyAreOnTheGpuHeadlessKeepsThem) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    OwnDisplay display(headless, 64, 64);
    ASSERT_TRUE(display.attached());
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto sprite = SolidSprite({0, 255, 0, 255});
    GameObject::Create("S")->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    EXPECT_TRUE(sprite->texture()->hasPixels());
    display.app().Step();
    EXPECT_EQ(sprite->texture()->hasPixels(), headless)
        << "a capture may need them again only headless";
    EXPECT_EQ(sprite->texture()->width(), 8) << "the size is kept";
  }
}

}  // namespace
}  // namespace engine
