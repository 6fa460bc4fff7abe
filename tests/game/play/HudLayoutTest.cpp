// The HUD in windows of every shape: a phone keeps its bars where they
// were; a landscape window gets them beside the board, whose room they
// never overlap.
#include <gtest/gtest.h>

#include "engine/render/Display.h"
#include "game/play/HudLayout.h"
#include "tests/game/play/HudFixture.h"

namespace play_test {
namespace {

using hud_layout::Shape;

TEST(HudShape, EachWindowShapeGetsItsLayout) {
  struct Case {
    float aspect;
    Shape want;
  } cases[] = {{0.45f, Shape::Portrait}, {0.5625f, Shape::Portrait}, {0.75f, Shape::Portrait},
               {1.0f, Shape::Wide},      {1.33f, Shape::Wide},       {1.78f, Shape::Landscape},
               {2.4f, Shape::Landscape}};
  for (const Case& c : cases) EXPECT_EQ(hud_layout::ShapeFor(c.aspect), c.want) << c.aspect;
}

TEST(HudShape, APhoneCanvasKeepsTheReferenceWidthAWideOneAThreeByFourHeight) {
  EXPECT_EQ(hud_layout::CanvasSize({540, 960}), (engine::Vec2{1080, 1920}));
  const engine::Vec2 wide = hud_layout::CanvasSize({1280, 720});
  EXPECT_FLOAT_EQ(wide.y, 1440);
  EXPECT_FLOAT_EQ(wide.x, 2560);
}

class HudLayoutTest : public HudTest {
 protected:
  // A display of this size for the layout to read (headless: nothing is
  // drawn until a picture is asked for).
  void OpenDisplay(int width, int height) {
    engine::DisplayOptions o;
    o.headless = true;
    o.width = width, o.height = height;
    ASSERT_NE(engine::Display::Open(o), nullptr);
  }
  void TearDown() override {
    engine::Display::Close();
    HudTest::TearDown();
  }
  engine::ui::Rect RectOf(engine::Component* c) {
    return engine::ui::RectOf(c->gameObject())->canvasRect();
  }
  static bool Overlap(engine::ui::Rect a, engine::ui::Rect b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
  HudLayout* Layout() { return hud_->GetComponent<HudLayout>(); }
};

TEST_F(HudLayoutTest, APortraitWindowKeepsThePhoneBars) {
  OpenDisplay(540, 960);
  ShowLevel(9001);
  Frames(60);  // the top bar's slide in
  ASSERT_EQ(Layout()->shape(), Shape::Portrait);
  const auto top = hud_->rectTopRoot.get(), bottom = hud_->rectBottom.get();
  EXPECT_EQ(top->sizeDelta(), (engine::Vec2{1060, 90}));
  EXPECT_EQ(top->anchoredPosition(), (engine::Vec2{0, CanvasControl::kTopShownY}));
  EXPECT_EQ(bottom->sizeDelta(), (engine::Vec2{1040, 190}));
  EXPECT_EQ(bottom->anchoredPosition(), (engine::Vec2{0, 24}));
  EXPECT_EQ(Layout()->buttons[0]->anchoredPosition(), (engine::Vec2{-375, 0}));
}

TEST_F(HudLayoutTest, ALandscapeWindowLeavesTheBoardRoomUncovered) {
  OpenDisplay(1280, 720);
  ShowLevel(9001);
  Frames(60);  // the top bar's slide in
  ASSERT_EQ(Layout()->shape(), Shape::Landscape);
  const engine::Vec2 canvas = hud_layout::CanvasSize({1280, 720});
  const engine::ui::Rect room = hud_layout::BoardArea(Shape::Landscape, canvas);
  EXPECT_GT(room.width, canvas.x / 2);
  EXPECT_FALSE(Overlap(RectOf(hud_->rectTopRoot.get()), room));
  EXPECT_FALSE(Overlap(RectOf(hud_->rectBottom.get()), room));
  for (auto& button : Layout()->buttons) {
    const engine::ui::Rect r = button->canvasRect();
    EXPECT_FALSE(Overlap(r, room));
    EXPECT_LE(r.xMax(), canvas.x);  // on the screen
    EXPECT_GE(r.y, 0);
  }
  // Going back to a phone's shape puts the bars back.
  engine::Display::Get()->SetSize(540, 960);
  Frames(2);
  EXPECT_EQ(Layout()->shape(), Shape::Portrait);
  EXPECT_EQ(hud_->rectBottom->sizeDelta(), (engine::Vec2{1040, 190}));
}

}  // namespace
}  // namespace play_test
