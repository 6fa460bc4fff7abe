// The board's motion, told with the manual clock: what moves, for how long,
// and what the controller hears when it ends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tween.h"
#include "tests/game/view/ViewFixture.h"

namespace view_test {
namespace {

using engine::Vec3;
constexpr double kFrame = 1.0 / 60;

class BoardAnimation : public ViewTest {};

TEST_F(BoardAnimation, SelectingShowsTheHighlightAndASecondTileMovesIt) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({1, 2, 3, 4});
  board().TapTile(0);
  EXPECT_TRUE(View(0).fade->gameObject()->activeSelf());
  board().TapTile(2);  // no match: the selection moves
  EXPECT_FALSE(View(0).fade->gameObject()->activeSelf());
  EXPECT_TRUE(View(2).fade->gameObject()->activeSelf());
}

TEST(BlockedRock, RocksSevenDegreesEachWayAndComesToRest) {
  struct Case {
    float x, angle;
  };
  const Case cases[] = {{0, 0},        {1.0f / 12, 3.5f},  {1.0f / 6, 7},
                        {1.0f / 3, 0}, {0.5f, -7},         {2.0f / 3, 0},
                        {5.0f / 6, 7}, {11.0f / 12, 3.5f}, {1, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(GameViewManager::RockAngle(c.x), c.angle, 1e-4f) << "x " << c.x;
}

TEST_F(BoardAnimation, ABlockedTapRocksTheTileAndItsBlockersForSixTenths) {
  Load(kThreeInARow);
  FinishOpening();
  board().TapTile(1);  // blocked by 0 and 2
  Advance(0.15);
  for (int id : {0, 1, 2}) EXPECT_GT(std::fabs(View(id).transform()->localRotation()), 0.5f) << id;
  EXPECT_EQ(View(3).transform()->localRotation(), 0);
  Advance(0.5);
  for (int id : {0, 1, 2}) EXPECT_NEAR(View(id).transform()->localRotation(), 0, 1e-4f) << id;
  EXPECT_FALSE(View(1).fade->gameObject()->activeSelf());  // a blocked tile is not selected
}

TEST_F(BoardAnimation, AMatchFlightReportsItsEndAfterTheMatchingTime) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({5, 5, 6, 6});
  const double tapped = Now();
  board().TapTile(1);
  board().TapTile(0);
  // Both fly on top of the board, the one on the right higher.
  EXPECT_EQ(View(1).baseView->sortingOrder(), 2000);
  EXPECT_EQ(View(0).baseView->sortingOrder(), 1000);
  Advance(0.4 - 2 * kFrame);
  EXPECT_TRUE(matchAnims_.empty()) << "reported before the flight ended";
  Advance(4 * kFrame);
  ASSERT_EQ(matchAnims_.size(), 1u);
  EXPECT_NEAR(matchAnims_[0] - tapped, 0.4, 2 * kFrame);
  // They meet side by side, the right one 2 × disance to the right of the other.
  const Vec3 right = View(1).transform()->position(), left = View(0).transform()->position();
  EXPECT_NEAR(right.x - left.x, 2 * board().disance, 1e-3f);
  EXPECT_NEAR(right.y, left.y, 1e-3f);
}

TEST_F(BoardAnimation, AMatchedPairLeavesTogetherTowardsTheUpperLeft) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({5, 6, 6, 5});
  board().TapTile(0);
  board().TapTile(3);
  Advance(0.4 + 0.2 + 1.3 + 0.1);
  const float d = board().disance;
  EXPECT_NEAR(View(3).transform()->position().x, 2 * d - 6, 1e-4f);  // it was on the right
  EXPECT_NEAR(View(0).transform()->position().x, -6, 1e-4f);
  EXPECT_NEAR(View(0).transform()->position().y, 10, 1e-4f);
  EXPECT_NEAR(View(3).transform()->position().y, 10, 1e-4f);
  EXPECT_FALSE(board().movingEffect->activeSelf());
  EXPECT_EQ(board().movingEffect->parent(), board().gameObject());
}

TEST_F(BoardAnimation, AMatchWithoutViewsIsLoggedAndNothingFlies) {
  Load(kFourApart);
  control().OnMatched.Raise(0, 99);
  EXPECT_TRUE(log_.Contains("Match CardView null0  99"));
  EXPECT_FALSE(engine::Tween::IsTweening(GameViewManager::MOVE_CARD_TWEEN));
}

TEST_F(BoardAnimation, UndoDuringAFlightStopsItAndRefitsWhenTheSecondTileLands) {
  // A wide row: the matched end tiles make the camera close in.
  Load({{0, 0, 0}, {16, 0, 0}, {20, 0, 0}, {24, 0, 0}, {44, 0, 0}, {28, 0, 0}});
  FinishOpening();
  const float fullSize = cam_->orthographicSize();
  SetFaces({7, 1, 2, 2, 7, 1});
  board().TapTile(0);
  board().TapTile(4);
  Advance(0.2);  // mid-flight
  ASSERT_TRUE(engine::Tween::IsTweening(GameViewManager::MOVE_CARD_TWEEN));
  control().NotifyUndo_Click();
  EXPECT_EQ(board().refreshViewUndoId, 0);  // the undo's second tile is the match's first
  Frames(1);  // the flights back start on the next frame, above the board
  EXPECT_EQ(View(0).baseView->sortingLayerName(), "TileMoving");
  EXPECT_EQ(View(4).view->sortingLayerName(), "TileMoving");
  // They take 0.7 × min(distance / 5, 1) s each.
  Advance(1.0);
  EXPECT_TRUE(matchAnims_.empty()) << "a stopped flight must not report";
  for (int id : {0, 4}) {
    const Vec3 at = View(id).transform()->localPosition(), want = BoardPos(id);
    EXPECT_NEAR(at.x, want.x, 1e-4f) << id;
    EXPECT_NEAR(at.y, want.y, 1e-4f) << id;
    EXPECT_EQ(View(id).baseView->sortingLayerName(), "Default");
    EXPECT_EQ(View(id).baseView->sortingOrder(), 0);  // back in its layer's band
  }
  // The camera closed in at the match; it grows back once the undo's
  // second tile has landed (the other may still be a frame from home).
  Advance(1.5);
  EXPECT_NEAR(cam_->orthographicSize(), fullSize, 0.1f);
  Advance(1);
  EXPECT_TRUE(matchAnims_.empty());
}

TEST_F(BoardAnimation, UndoAfterTheCameraClosedInGrowsItOnlyWhenTheSecondTileLands) {
  Load({{0, 0, 0}, {16, 0, 0}, {20, 0, 0}, {24, 0, 0}, {44, 0, 0}, {28, 0, 0}});
  FinishOpening();
  const float fullSize = cam_->orthographicSize();
  SetFaces({7, 1, 2, 2, 7, 1});
  board().TapTile(0);
  board().TapTile(4);
  Advance(2.5);  // the pair is gone and the camera has closed in
  const float closed = cam_->orthographicSize();
  ASSERT_LT(closed, fullSize - 0.2f);
  control().NotifyUndo_Click();
  // Both fly 0.7 s (they come from far away); until the later one lands
  // the camera keeps its size.
  Advance(0.6);
  EXPECT_EQ(cam_->orthographicSize(), closed);
  Advance(0.3);
  EXPECT_GT(cam_->orthographicSize(), closed);
  Advance(1.5);
  EXPECT_NEAR(cam_->orthographicSize(), fullSize, 0.1f);
}

TEST_F(BoardAnimation, UndoWhileAnEarlierPairIsLeavingSendsThatPairOffAtOnce) {
  Load({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}, {16, 0, 0}, {20, 0, 0}});
  FinishOpening();
  SetFaces({1, 1, 2, 2, 3, 3});
  board().TapTile(0);
  board().TapTile(1);
  Advance(0.5);  // pair A is on its way out
  board().TapTile(2);
  board().TapTile(3);
  Advance(0.1);
  control().NotifyUndo_Click();  // takes back pair B; the flights stop
  // Pair A would hang where its exit stopped: it is taken off the board.
  EXPECT_FALSE(View(0).gameObject()->activeSelf());
  EXPECT_FALSE(View(1).gameObject()->activeSelf());
  Advance(1);
  for (int id : {2, 3}) {
    EXPECT_TRUE(View(id).gameObject()->activeSelf());
    EXPECT_NEAR(View(id).transform()->localPosition().x, BoardPos(id).x, 1e-4f) << id;
  }
  // Undoing pair A too brings it back from where it was.
  control().NotifyUndo_Click();
  EXPECT_TRUE(View(0).gameObject()->activeSelf());
  Advance(1);
  EXPECT_NEAR(View(0).transform()->localPosition().x, BoardPos(0).x, 1e-4f);
}

TEST_F(BoardAnimation, AHintLightsBothTilesWithTheirOwnPartsAndAMatchClearsIt) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({8, 9, 8, 9});
  control().NotifyHint_Click();
  const auto& pair = control().GetHint();
  ASSERT_GE(pair.size(), 2u);
  CardView& first = View(pair[0]);
  CardView& second = View(pair[1]);
  EXPECT_TRUE(first.hint->activeSelf());
  EXPECT_TRUE(second.hint->activeSelf());
  EXPECT_EQ(first.hintAnim->playing(), "hint2");
  EXPECT_EQ(second.hintAnim->playing(), "hint");
  EXPECT_TRUE(first.hint0[0].sprite->gameObject()->activeSelf());
  EXPECT_TRUE(second.hint1[0].sprite->gameObject()->activeSelf());
  board().TapTile(pair[0]);
  board().TapTile(pair[1]);
  EXPECT_FALSE(first.hint->activeSelf());
  EXPECT_FALSE(second.hint->activeSelf());
}

TEST_F(BoardAnimation, TheShuffleSlidesOutDealsAgainAndSlidesBackIn) {
  // Two layers: a tower on the left, free tiles on the right.
  Load({{0, 0, 0}, {0, 0, 1}, {6, 0, 0}, {10, 0, 0}, {14, 0, 0}, {18, 0, 0}});
  FinishOpening();
  SetFaces({1, 2, 3, 1, 2, 3});
  const float mid = board().getMid();
  const double asked = Now();
  control().NotifyShuffle_Click();
  ASSERT_TRUE(control().isAnimatingShuffle());
  // Slide-out: the top layer first (0.26 s), then layer 0 (0.22 s).
  Advance(0.26 + 0.22 + 2 * kFrame);
  for (int id = 0; id < 6; ++id) {
    const float dx = View(id).transform()->localPosition().x - BoardPos(id).x;
    EXPECT_NEAR(dx, BoardPos(id).x < mid ? -10 : 10, 1e-3f) << id;
  }
  EXPECT_TRUE(resetups_.empty()) << "the deal waits 0.3 s after the slide-out";
  Advance(0.3);
  ASSERT_EQ(resetups_.size(), 1u);
  // Slide-in of both layers, then the controller hears the end.
  ASSERT_TRUE(app_->RunUntil([&] { return !shuffleCompletes_.empty(); }, 120));
  EXPECT_NEAR(shuffleCompletes_[0] - asked, 0.48 + 0.3 + 0.48, 6 * kFrame);
  EXPECT_FALSE(control().isAnimatingShuffle());
  Frames(2);
  for (const auto& tile : control().GetListCard()) {
    CardView& v = View(tile->uniqueId);
    EXPECT_NEAR(v.transform()->localPosition().x, BoardPos(tile->uniqueId).x, 1e-4f);
    EXPECT_EQ(v.view->sprite(), board().currentTileSet->Face(tile->index))
        << "the new face is shown";
    EXPECT_EQ(v.baseView->color(), tile->canClick ? engine::Color::White() : CardView::greyColor);
  }
}

TEST_F(BoardAnimation, AMatchThatLeavesNoPairGreysTheBoardAndShufflesByItself) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({5, 5, 6, 7});
  board().TapTile(0);
  board().TapTile(1);  // 2 and 3 are free but differ
  ASSERT_TRUE(control().isAnimatingShuffle());
  for (int id = 0; id < 4; ++id) EXPECT_EQ(View(id).baseView->color(), CardView::greyColor) << id;
  ASSERT_TRUE(app_->RunUntil([&] { return !shuffleCompletes_.empty(); }, 200));
  EXPECT_EQ(resetups_.size(), 1u);
  EXPECT_EQ(matchAnims_.size(), 1u);  // the pair's flight went on meanwhile
  Frames(2);
  for (int id : {2, 3}) EXPECT_NEAR(View(id).transform()->localPosition().x, BoardPos(id).x, 1e-4f);
}

TEST_F(BoardAnimation, AnUndoFlightLandsBeforeTheShuffleSlidesOut) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({5, 5, 6, 6});
  board().TapTile(0);
  board().TapTile(1);
  Advance(2);
  control().NotifyUndo_Click();
  Frames(2);  // the undo flights have started
  control().NotifyShuffle_Click();
  // Jumped to their end: every tile slides from its board place.
  EXPECT_FALSE(engine::Tween::IsTweening(GameViewManager::UNDO_CARD_TWEEN));
  EXPECT_EQ(View(0).baseView->sortingLayerName(), "Default");
  ASSERT_TRUE(app_->RunUntil([&] { return !shuffleCompletes_.empty(); }, 200));
}

TEST_F(BoardAnimation, ANewLevelDuringAShuffleStopsTheOldBoardsSlide) {
  Load(kFourApart);
  FinishOpening();
  control().NotifyShuffle_Click();
  Advance(0.1);
  Load(kThreeInARow);  // restart mid-shuffle: the old slide must not deal the new board
  Advance(2);
  EXPECT_TRUE(resetups_.empty());
  EXPECT_TRUE(shuffleCompletes_.empty());
  for (const auto& tile : control().GetListCard())
    EXPECT_NEAR(View(tile->uniqueId).transform()->localPosition().x, BoardPos(tile->uniqueId).x,
                1e-4f);
}

// The opening slide-in: layers one after another, 0.26 s for the first,
// 0.04 s less for each further one down to 0.1 s; the clock is started and
// held at the end.
TEST_F(BoardAnimation, TheOpeningSlideTakesItsTimeLayerByLayer) {
  struct Case {
    const char* story;
    std::vector<Slot> slots;
    double seconds;
  };
  const Case cases[] = {
      {"one layer", {{0, 0, 0}, {4, 0, 0}}, 0.26},
      {"five layers", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {8, 0, 0}}, 0.9},
      {"seven layers",
       {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}},
       1.1},
      {"a missing layer stops the slide", {{0, 0, 0}, {4, 0, 0}, {2, 0, 2}}, 0.26},
  };
  for (const Case& c : cases) {
    Load(c.slots);
    const double start = Now();
    EXPECT_TRUE(board().sliding()) << c.story;
    Advance(c.seconds - 2 * kFrame);
    EXPECT_FALSE(control().started) << c.story << ": the clock started early";
    ASSERT_TRUE(app_->RunUntil([&] { return control().started; }, 10)) << c.story;
    EXPECT_NEAR(Now() - start, c.seconds, 2 * kFrame) << c.story;
    EXPECT_TRUE(control().isPause()) << c.story << ": held until the first tap";
  }
}

TEST_F(BoardAnimation, TheOpeningSlideComesInFromBothSides) {
  Load({{0, 0, 0}, {4, 0, 0}, {20, 0, 0}, {24, 0, 0}});
  const float mid = board().getMid();
  for (int id = 0; id < 4; ++id) {
    const float dx = View(id).transform()->localPosition().x - BoardPos(id).x;
    EXPECT_NEAR(dx, BoardPos(id).x < mid ? -10 : 10, 1e-4f) << id;
  }
  FinishOpening();
  Frames(2);
  for (int id = 0; id < 4; ++id)
    EXPECT_NEAR(View(id).transform()->localPosition().x, BoardPos(id).x, 1e-4f);
}

TEST_F(BoardAnimation, TappingAFlyingTileDoesNothing) {
  Load(kFourApart);
  FinishOpening();
  SetFaces({5, 5, 6, 6});
  board().TapTile(0);
  board().TapTile(1);
  Advance(0.2);
  // The views of the matched pair are on top, but a tap there reaches the tile below or nothing.
  const engine::Vec2 at = View(0).ScreenPosition();
  CardView* hit = board().CardViewAt(at);
  EXPECT_TRUE(hit == nullptr || (hit->id != 0 && hit->id != 1));
}

}  // namespace
}  // namespace view_test
