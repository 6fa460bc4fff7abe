// What a player sees of the board, rendered headless with the software
// renderer: tiles drawn where they belong, blocked ones darker, a tap on a
// tile selecting it. With MAHJONG_VIEW_SHOTS=DIR the big board's pictures
// (start, mid-flight of a match, mid-shuffle) are also saved there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/assets/BuiltinResources.h"
#include "engine/input/Input.h"
#include "engine/input/MediaRuntime.h"
#include "game/view/TilePicture.h"
#include "game/view/TileSet.h"
#include "tests/game/view/ViewFixture.h"

namespace view_test {
namespace {

const engine::Rgba8 kBackdrop{20, 60, 50, 255};

class BoardPicture : public ViewTest {
 protected:
  void Open(int w, int h) {
    engine::MediaOptions o;
    o.display.width = w;
    o.display.height = h;
    o.audio = false;
    ASSERT_TRUE(engine::AttachMedia(*app_, o));
    GameViewManager::ResetAspect();
    cam_->SetBackgroundColor({20 / 255.0f, 60 / 255.0f, 50 / 255.0f, 1});
  }
  void TearDown() override {
    engine::DetachMedia(*app_);
    GameViewManager::ResetAspect();
    ViewTest::TearDown();
  }
  // A point on the tile's top surface above its symbols: the body's own colour.
  engine::Vec2 BodyPoint(int id) {
    using namespace tile_picture;
    CardView& v = View(id);
    const float ppu = TileSet::kPixelsPerUnit;
    return cam_->WorldToScreenPoint(v.transform()->TransformPoint(
        {(kTopWidth / 2 - kWidth / 2.0f) / ppu, (kHeight / 2.0f - 6) / ppu, 0}));
  }
  engine::Rgba8 Pixel(engine::Vec2 p) {
    return engine::Display::Get()->Capture(int(p.x), int(p.y), 1, 1).At(0, 0);
  }
  static int Light(engine::Rgba8 c) { return c.r + c.g + c.b; }
  void Save(const char* name) {
    if (const char* dir = std::getenv("MAHJONG_VIEW_SHOTS")) {
      std::filesystem::create_directories(dir);
      engine::Display::Get()->SaveScreenshot(std::filesystem::path(dir) / name);
    }
  }
};

TEST_F(BoardPicture, FreeTilesAreDrawnInTheirColoursAndABlockedOneDarker) {
  Open(540, 960);
  Load(kThreeInARow);
  FinishOpening();
  Frames(2);
  const engine::Rgba8 free0 = Pixel(BodyPoint(0)), blocked = Pixel(BodyPoint(1)),
                      free3 = Pixel(BodyPoint(3));
  for (engine::Rgba8 c : {free0, free3}) {
    // The classic set's ivory body, nothing like the backdrop.
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 190);
    EXPECT_GT(c.b, 150);
  }
  EXPECT_FALSE(engine::Near(blocked, kBackdrop, 40)) << "the blocked tile is drawn too";
  // Grey tint 152/255: clearly darker than a free tile.
  EXPECT_LT(Light(blocked), Light(free0) * 7 / 10);
  EXPECT_GT(Light(blocked), Light(free0) * 5 / 10);
  // Between the tiles of the row there is no backdrop showing: neighbours touch.
  const engine::Vec2 a = cam_->WorldToScreenPoint(View(0).transform()->position());
  const engine::Vec2 b = cam_->WorldToScreenPoint(View(1).transform()->position());
  EXPECT_FALSE(engine::Near(Pixel({(a.x + b.x) / 2, a.y}), kBackdrop, 40));
  // Far from the board only the backdrop.
  EXPECT_TRUE(engine::Near(Pixel({5, 5}), kBackdrop, 2));
}

TEST_F(BoardPicture, ATapOnATileSelectsItAndATapOnABlockedOneRocksIt) {
  Open(540, 960);
  Load(kThreeInARow);
  FinishOpening();
  engine::Input::InjectTap(View(3).ScreenPosition());
  Frames(3);
  EXPECT_TRUE(View(3).fade->gameObject()->activeSelf());
  EXPECT_EQ(control().preSelectedId, 3);
  engine::Input::InjectTap(View(1).ScreenPosition());
  Frames(10);
  EXPECT_EQ(control().preSelectedId, 3) << "a blocked tap keeps the selection";
  EXPECT_GT(std::fabs(View(1).transform()->localRotation()), 0.5f) << "the blocked tile rocks";
}

TEST_F(BoardPicture, ATapOnATilesShadowReachesTheTileTheShadowFallsOn) {
  Open(540, 960);
  // Tile 2 lies on tile 0; its shadow falls over the left of tile 1's top.
  Load({{0, 0, 0}, {2, 0, 0}, {0, 0, 1}});
  FinishOpening();
  using namespace tile_picture;
  const float ppu = TileSet::kPixelsPerUnit;
  // Right of tile 2's sides, inside its picture: only shadow there.
  const float x = (kTopWidth + kDepth + kShadowReach / 2 - kWidth / 2.0f) / ppu;
  const engine::Vec3 onShadow = View(2).transform()->TransformPoint({x, 0, 0});
  const engine::Vec2 at = cam_->WorldToScreenPoint(onShadow);
  ASSERT_TRUE(View(1).BodyContains(onShadow.xy())) << "the point is on tile 1's top";
  ASSERT_FALSE(View(2).BodyContains(onShadow.xy()));
  EXPECT_EQ(board().CardViewAt(at), &View(1));
  // A hair to the left, on tile 2's side, the tap is tile 2's.
  const engine::Vec3 onSide =
      View(2).transform()->TransformPoint({(kTopWidth + kDepth / 2 - kWidth / 2.0f) / ppu, 0, 0});
  EXPECT_EQ(board().CardViewAt(cam_->WorldToScreenPoint(onSide)), &View(2));
}

TEST_F(BoardPicture, TheBigBoardIsDrawnAtEveryStage) {
  Open(1080, 1920);
  auto text = engine::resources::LoadText("map/map_5269");
  ASSERT_TRUE(text);
  auto map = MapData::FromJson(*text);
  ASSERT_TRUE(map);
  control().NotifyLoadMap(map, false);
  ASSERT_TRUE(app_->RunUntil([&] { return board().cardViews.size() == 144u; }, 60));
  FinishOpening();
  Frames(2);
  Save("board_start.png");
  // Every tile that is on top where its body shows is drawn there.
  int seen = 0;
  for (const auto& tile : control().GetListCard()) {
    const engine::Vec2 p = BodyPoint(tile->uniqueId);
    if (board().CardViewAt(p) != &View(tile->uniqueId)) continue;
    ++seen;
    const int light = Light(Pixel(p));
    if (tile->canClick)
      EXPECT_GT(light, 560) << "free tile " << tile->uniqueId;
    else
      EXPECT_LT(light, 480) << "blocked tile " << tile->uniqueId;
  }
  EXPECT_GT(seen, 72);  // half the board at least: the rest lies under higher layers

  const auto& pair = control().GetHint();
  ASSERT_GE(pair.size(), 2u);
  board().TapTile(pair[0]);
  board().TapTile(pair[1]);
  Advance(0.2);
  Save("board_match_flight.png");
  EXPECT_GT(Light(Pixel(BodyPoint(pair[0]))), 560) << "the flying tile is drawn over the board";

  Advance(2);
  control().NotifyShuffle_Click();
  Advance(0.3);
  Save("board_shuffle_out.png");
  ASSERT_TRUE(app_->RunUntil([&] { return !resetups_.empty(); }, 300));
  Advance(0.3);
  Save("board_shuffle_in.png");
  ASSERT_TRUE(app_->RunUntil([&] { return !shuffleCompletes_.empty(); }, 300));
}

TEST_F(BoardPicture, TheBigBoardGoesOutInAtMostOneBatchALayerBand) {
  Open(540, 960);
  auto text = engine::resources::LoadText("map/map_5269");
  ASSERT_TRUE(text);
  control().NotifyLoadMap(MapData::FromJson(*text), false);
  FinishOpening();
  Frames(2);
  std::set<int> layers;
  for (const auto& tile : control().GetListCard()) layers.insert(tile->layer);
  engine::Display::Get()->DrawFrame();
  const engine::DrawList& frame = engine::Display::Get()->lastFrame();
  const uint64_t atlas = board().currentTileSet->Base->texture()->serial();
  int tileBatches = 0, tileQuads = 0;
  for (const auto& b : frame.batches())
    if (b.texture == atlas) ++tileBatches, tileQuads += int(b.count / 4);
  EXPECT_EQ(tileQuads, 288) << "a body and a face a tile, all from the tile set's one texture";
  EXPECT_GE(tileBatches, 1);
  EXPECT_LE(tileBatches, int(layers.size()))
      << "bodies then faces of a band in one batch at most (bands with nothing between join)";
  for (const auto& tile : control().GetListCard())
    EXPECT_EQ(board().currentTileSet->Face(tile->index)->texture()->serial(), atlas);
}

}  // namespace
}  // namespace view_test
