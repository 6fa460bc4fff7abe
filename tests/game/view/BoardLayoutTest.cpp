// Where the tiles go, how they are drawn and how the camera frames them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Display.h"
#include "game/play/HudLayout.h"
#include "game/progress/PlayerServices.h"
#include "game/view/TilePicture.h"
#include "game/view/TileSet.h"
#include "tests/game/view/ViewFixture.h"

namespace view_test {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(TilePosition, LayoutUnitsBecomeSceneUnitsWithTheLeftColumnsClosedUp) {
  const Vec2 offset{2, 4};
  const std::vector<Vec2> layers = {{0, 0}, {-0.1f, 0.2f}};
  struct Case {
    const char* story;
    int x, y, layer;
    Vec3 expected;
  };
  const Case cases[] = {
      {"the leftmost tile is not shifted", 0, 0, 0, {0, 0, 0}},
      {"10 units right closes up by a quarter", 10, 0, 0, {5 - 0.25f, 0, 0}},
      {"20 units right closes up by the full half", 20, 0, 0, {10 - 0.5f, 0, 0}},
      {"30 units right stays at half a unit", 30, 0, 0, {15 - 0.5f, 0, 0}},
      {"layout y grows downwards and lower rows come nearer", 0, 8, 0, {0, -2, -0.008f}},
      {"a higher layer takes its offset and comes nearer",
       4,
       2,
       1,
       {2 - 0.1f - 0.1f, 0.2f - 0.5f, -0.002f - 0.1f}},
  };
  GameViewManager::minX = 0;
  for (const Case& c : cases) {
    CardData tile;
    tile.position = {c.x, c.y};
    tile.layer = c.layer;
    const Vec3 p = GameViewManager::GetCardPos(tile, offset, layers);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.story;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.story;
    EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.story;
  }
  // The close-up counts from the level's leftmost tile, not from 0.
  GameViewManager::minX = 6;
  CardData tile;
  tile.position = {16, 0};
  EXPECT_NEAR(GameViewManager::GetCardPos(tile, offset, layers).x, 8 - 0.25f, 1e-5f);
}

TEST(TilePosition, ALayerTheAssetDoesNotCoverIsLoggedAndStillPlaced) {
  GameViewManager::minX = 0;
  // Offsets for layers 0 and 1: layer 2 is the first one past them.
  for (int layer : {2, 5}) {
    engine::LogCapture log;
    CardData tile;
    tile.position = {0, 0};
    tile.layer = layer;
    const Vec3 p = GameViewManager::GetCardPos(tile, {2, 2}, {{0, 0}, {-0.1f, 0.1f}});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "No layer offset for layer " + std::to_string(layer)));
    EXPECT_NEAR(p.x, -0.1f, 1e-5f) << layer << ": on the last layer's offset";
    EXPECT_NEAR(p.y, 0.1f, 1e-5f) << layer;
  }
}

TEST(DefaultLayout, NeighboursTouchAndLayersSitOnTheTileBelow) {
  const GameViewAsset a = GameViewAsset::Default();
  const float topW = 118 / TileSet::kPixelsPerUnit, topH = 150 / TileSet::kPixelsPerUnit;
  const float edge = tile_picture::kDepth / TileSet::kPixelsPerUnit;
  // Columns 2 layout units apart: no gap wider than the visible edge and,
  // with the close-up of the left columns, no overlap beyond it.
  const float column = 2 / a.offset.x;
  EXPECT_GE(column, topW);
  EXPECT_LE(column - topW, edge);
  EXPECT_LE(topW - (column - 0.05f), edge);
  EXPECT_NEAR(2 / a.offset.y, topH, 1e-4f);  // rows touch
  ASSERT_GE(a.layerOffset.size(), 5u);       // every layer of the shipped layouts
  for (size_t layer = 1; layer < a.layerOffset.size(); ++layer) {
    const Vec2 step = a.layerOffset[layer] - a.layerOffset[layer - 1];
    EXPECT_NEAR(step.x, -edge, 1e-5f);
    EXPECT_NEAR(step.y, edge, 1e-5f);
  }
}

class BoardLayout : public ViewTest {};

TEST_F(BoardLayout, EveryTileGetsANamedViewAtItsPlaceInItsLayersBand) {
  Load({{0, 0, 0}, {2, 0, 0}, {1, 0, 1}, {10, 4, 0}});
  FinishOpening();
  Frames(2);
  for (const auto& tile : control().GetListCard()) {
    CardView& v = View(tile->uniqueId);
    EXPECT_EQ(v.gameObject()->name(), "CardView_" + std::to_string(tile->uniqueId));
    EXPECT_EQ(v.gameObject()->parent(), board().cardParent);
    const Vec3 at = v.transform()->localPosition(), want = BoardPos(tile->uniqueId);
    EXPECT_NEAR(at.x, want.x, 1e-5f);
    EXPECT_NEAR(at.y, want.y, 1e-5f);
    EXPECT_EQ(v.baseView->sortingOrder(), tile->layer * 20 + 0);
    EXPECT_EQ(v.view->sortingOrder(), tile->layer * 20 + 1);
    EXPECT_EQ(v.view->sprite(), board().currentTileSet->Face(tile->index));
    EXPECT_EQ(v.baseView->sprite(), board().currentTileSet->Base);
  }
  // Within a layer, the tile further right is drawn over its left neighbour.
  EXPECT_LT(View(1).baseView->transform()->position().z,
            View(0).baseView->transform()->position().z);
}

TEST_F(BoardLayout, AMaskedPartKeepsItsBandAroundItsOrder) {
  Load(kFourApart);
  CardView& v = View(2);
  SpriteMask mask;
  v.spriteOrder.push_back({&mask, nullptr, 0, 5});
  v.ResetLayer(3, {4, 0});
  EXPECT_EQ(mask.frontSortingOrder, 3 * 20 + 5 + 1);
  EXPECT_EQ(mask.backSortingOrder, 3 * 20 + 5 - 1);
  EXPECT_EQ(v.baseView->sortingOrder(), 60);
  v.SetTopView(1000);  // lifted above every band for a flight
  EXPECT_EQ(v.baseView->sortingOrder(), 1000);
  EXPECT_EQ(v.view->sortingOrder(), 1001);
  v.spriteOrder.pop_back();
}

TEST_F(BoardLayout, BlockedTilesAreGreyAndFreeOnesWhite) {
  Load(kThreeInARow);
  const engine::Color grey = CardView::greyColor;
  EXPECT_EQ(grey, (engine::Color{152 / 255.0f, 152 / 255.0f, 152 / 255.0f, 1}));
  for (int id : {0, 2, 3}) {
    EXPECT_EQ(View(id).baseView->color(), engine::Color::White()) << id;
    EXPECT_EQ(View(id).view->color(), engine::Color::White()) << id;
  }
  EXPECT_EQ(View(1).baseView->color(), grey);
  EXPECT_EQ(View(1).view->color(), grey);
  // Once its left neighbour is gone the middle tile is free and drawn white.
  SetFaces({0, 5, 0, 5});
  board().TapTile(0);
  board().TapTile(2);
  EXPECT_EQ(View(1).baseView->color(), engine::Color::White());
}

TEST_F(BoardLayout, TheCameraFitsTheBoardBoxByHeightOrWidth) {
  // No display: the screen is 9:16.
  struct Case {
    const char* story;
    Vec3 size;
    bool isHeight;
    float Size;
  };
  const Case cases[] = {
      {"a tall box fits by height", {4, 12, 0}, true, 6},
      {"a box of the screen's shape fits by height", {9, 16, 0}, true, 8},
      {"a wide box fits by width", {16, 12, 0}, false, (16.0f / 12) / 0.5625f * 12 / 2},
  };
  for (const Case& c : cases) {
    board().targetBounds.size = c.size;
    board().RecaculaSize();
    EXPECT_EQ(board().isHeight, c.isHeight) << c.story;
    EXPECT_NEAR(board().Size, c.Size, 1e-4f) << c.story;
  }
}

TEST_F(BoardLayout, ALevelStartsWithTheCameraOnTheBoardsBoxPlusMargins) {
  Load(kFourApart);
  FinishOpening();
  Frames(2);
  // Bounds from the corner markers of the four views, at home.
  float left = 999, right = -999, bottom = 999, top = -999;
  for (auto& [id, v] : board().cardViews) {
    left = std::min(left, v->minPos->position().x);
    right = std::max(right, v->maxPos->position().x);
    bottom = std::min(bottom, v->minPos->position().y);
    top = std::max(top, v->maxPos->position().y);
  }
  const auto& b = board().targetBounds;
  EXPECT_NEAR(b.center.x, (left + right) / 2, 1e-4f);
  EXPECT_NEAR(b.size.x, right - left + 0.5f, 1e-4f);
  EXPECT_NEAR(b.size.y, top - bottom + 3.2f, 1e-4f);
  const Vec3 camAt = cam_->transform()->position();
  EXPECT_NEAR(camAt.x, b.center.x, 1e-4f);
  EXPECT_NEAR(camAt.y, b.center.y + 0.05f, 1e-4f);
  EXPECT_EQ(camAt.z, -10);
  EXPECT_NEAR(cam_->orthographicSize(), std::max(board().Size, 4.0f), 1e-4f);
}

TEST_F(BoardLayout, ATinyBoardStillGetsAHalfHeightOfFour) {
  Load({{0, 0, 0}, {4, 0, 0}});
  EXPECT_LT(board().Size, 4);
  EXPECT_EQ(cam_->orthographicSize(), 4);
}

TEST_F(BoardLayout, TheCameraClosesInOnlyWhenItIsWorthIt) {
  // A wide row: taking the two end tiles away narrows the board a lot.
  Load({{0, 0, 0}, {16, 0, 0}, {20, 0, 0}, {24, 0, 0}, {28, 0, 0}, {44, 0, 0}});
  FinishOpening();
  const float wide = cam_->orthographicSize();
  ASSERT_GT(wide, 4.2f);
  SetFaces({7, 1, 2, 2, 1, 7});
  board().TapTile(0);
  board().TapTile(5);
  Advance(1.5);
  const float narrow = cam_->orthographicSize();
  EXPECT_LT(narrow, wide - 0.2f);
  EXPECT_NEAR(narrow, std::max(board().Size, 4.0f), 1e-3f);
  // A match in the middle hardly changes the box: the camera stays.
  board().TapTile(2);
  board().TapTile(3);
  Advance(1.5);
  EXPECT_EQ(cam_->orthographicSize(), narrow);
}

TEST_F(BoardLayout, ChangingTheTileSetReskinsEveryViewInPlace) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({3, 3, 4, 4});
  board().TapTile(0);
  board().TapTile(1);
  Advance(2);  // tiles 0 and 1 are gone
  std::vector<Vec3> before;
  for (auto& [id, v] : board().cardViews) before.push_back(v->transform()->position());

  control().NotifyTilesetChanged(1);
  ASSERT_TRUE(app_->RunUntil([&] { return board().currentTileSet->Id == 1; }, 60));
  size_t i = 0;
  for (auto& [id, v] : board().cardViews) {
    auto data = control().getCardData(id);
    EXPECT_EQ(v->baseView->sprite(), board().currentTileSet->Base) << "removed ones too: " << id;
    EXPECT_EQ(v->view->sprite(), board().currentTileSet->Face(data->index));
    EXPECT_EQ(v->transform()->position(), before[i++]);
  }
  EXPECT_EQ(PlayerServices::Instance()->CurrentTileSetId(), 1);
}

TEST_F(BoardLayout, BlockedTilesTakeTheirTileSetsOwnGrey) {
  Load(kThreeInARow);
  control().NotifyTilesetChanged(1);  // the night set's record carries a deeper grey
  ASSERT_TRUE(app_->RunUntil([&] { return board().currentTileSet->Id == 1; }, 60));
  const engine::Color grey = board().currentTileSet->greyColor;
  EXPECT_NE(grey, TileSet::kGreyColor);
  EXPECT_EQ(View(1).baseView->color(), grey);
  EXPECT_EQ(View(1).view->color(), grey);
  EXPECT_EQ(View(0).baseView->color(), engine::Color::White());
  // Back on the classic set, the stock grey again.
  control().NotifyTilesetChanged(3);
  ASSERT_TRUE(app_->RunUntil([&] { return board().currentTileSet->Id == 3; }, 60));
  EXPECT_EQ(View(1).baseView->color(), CardView::greyColor);
}

TEST_F(BoardLayout, AMissingTileSetFallsBackToTileSetThree) {
  PlayerServices::Instance()->CurrentTileSetId(77);
  Load(kFourApart);
  EXPECT_EQ(board().currentTileSet->Id, 3);
  EXPECT_TRUE(log_.Contains("Set current tile set is 3"));
  EXPECT_TRUE(log_.Contains("Load tileset error: "));
}

TEST_F(BoardLayout, NextFaceAdvancesTheTileAndItsView) {
  Load(kFourApart);
  auto data = control().getCardData(2);
  data->index = 41;
  control().OnChangeCardView.Raise(2);
  EXPECT_EQ(data->index, 0);  // wraps at the tile set's face count
  EXPECT_EQ(View(2).view->sprite(), board().currentTileSet->Face(0));
}

TEST_F(BoardLayout, CleaningTheMapPutsEveryViewAway) {
  Load(kFourApart);
  engine::Ref<CardView> first(&View(0));
  control().CleanMap.Raise();
  EXPECT_TRUE(board().cardViews.empty());
  Frames(1);
  ASSERT_TRUE(first) << "kept in the pool for the next level";
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(board().pool->pool->GetState(first->gameObject()),
            Norvix::PrefabPool::Player::SpawnState::Despawned);
}

// A landscape window: the camera puts the whole board in the room the HUD
// leaves beside its panel and column, and a window resized to a phone's
// shape gets the phone's fit at once.
TEST_F(BoardLayout, ALandscapeWindowFitsTheBoardIntoTheRoomBesideTheHud) {
  engine::DisplayOptions o;
  o.headless = true;
  o.width = 1280, o.height = 720;
  ASSERT_NE(engine::Display::Open(o), nullptr);
  std::vector<Slot> grid;  // 12 x 6 tiles, wider than the room
  for (int x = 0; x < 24; x += 2)
    for (int y = 0; y < 12; y += 2) grid.push_back({x, y, 0});
  Load(grid);
  FinishOpening();
  Frames(2);
  const Vec2 canvas = hud_layout::CanvasSize({1280, 720});
  const engine::ui::Rect room = hud_layout::BoardArea(hud_layout::Shape::Landscape, canvas);
  const float toPixels = 720 / canvas.y;  // canvas units, y up -> pixels, y down
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (auto& [id, v] : board().cardViews) {
    const Vec2 lo = cam_->WorldToScreenPoint(v->minPos->position());
    const Vec2 hi = cam_->WorldToScreenPoint(v->maxPos->position());
    left = std::min(left, lo.x), right = std::max(right, hi.x);
    top = std::min(top, hi.y), bottom = std::max(bottom, lo.y);
  }
  EXPECT_GE(left, room.x * toPixels - 0.5f);
  EXPECT_LE(right, room.xMax() * toPixels + 0.5f);
  EXPECT_GE(top, 720 - room.yMax() * toPixels - 0.5f);
  EXPECT_LE(bottom, 720 - room.y * toPixels + 0.5f);
  // The board fills the room's width (it is the wider of the two) and sits
  // in its middle.
  EXPECT_NEAR(right - left, room.width * toPixels * (1 - 0.5f / board().targetBounds.size.x), 2);
  EXPECT_NEAR((left + right) / 2, room.center().x * toPixels, 1);

  engine::Display::Get()->SetSize(540, 960);
  Frames(2);
  board().RecaculaSize();  // the phone's rule, for comparison
  EXPECT_NEAR(cam_->orthographicSize(), std::max(board().Size, 4.0f), 1e-3f);
  engine::Display::Close();
}

// Screens of other shapes get other margins (read once, when the board starts).
TEST(ScreenAdaptation, TallAndSquarishScreensGetTheirOwnMargins) {
  struct Case {
    int w, h;
    float marginY;
    Vec2 Margin;
  };
  const Case cases[] = {{1080, 1440, 0.1f, {0.5f, 3.2f}},    // 3:4
                        {900, 2000, 0.15f, {0.5f, 3.6f}},    // 9:20
                        {1080, 1920, 0.05f, {0.5f, 3.2f}}};  // 9:16 keeps the scene's values
  for (const Case& c : cases) {
    engine::App app(engine::AppOptions::Headless());
    engine::DisplayOptions o;
    o.headless = true;
    o.width = c.w;
    o.height = c.h;
    ASSERT_NE(engine::Display::Open(o), nullptr);
    GameViewManager::ResetAspect();
    GameViewManager* m = GameViewManager::Create();
    app.RunFrames(1);
    EXPECT_NEAR(m->marginY, c.marginY, 1e-6f) << c.w << "x" << c.h;
    EXPECT_EQ(m->Margin, c.Margin) << c.w << "x" << c.h;
    engine::Display::Close();
    GameViewManager::ResetAspect();
  }
}

}  // namespace
}  // namespace view_test
