// Taps on the UI reach the top-most control that takes them; popups block;
// scroll views snap to pages; the state switcher follows its rules.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/MediaRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VisualStateSwitcher.h"

namespace engine::ui {
namespace {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    MediaOptions o;
    o.display.width = 270, o.display.height = 480;  // a quarter of the reference canvas
    o.audio = false;
    ASSERT_TRUE(AttachMedia(app, o));
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override { DetachMedia(app); }
  GameObject* Box(GameObject* parent, Vec2 pos, Vec2 size, Color c = Color::White()) {
    auto* go = GameObject::Create("Box", parent);
    RectOf(go)->Place({0, 0}, pos, size, {0, 0});  // lower-left corner at pos
    go->AddComponent<Image>()->SetColor(c);
    return go;
  }
  Button* ButtonAt(Vec2 pos, Vec2 size, int& clicks) {
    auto* b = Box(canvas, pos, size)->AddComponent<Button>();
    b->onClick.Add([&clicks] { ++clicks; });
    return b;
  }
  // Taps a canvas point (reference units, y up).
  void Tap(Vec2 canvasPoint) {
    Input::InjectTap(canvas->GetComponent<Canvas>()->CanvasToScreen(canvasPoint));
    app.RunFrames(2);
  }
  Rgba8 PixelAt(Vec2 canvasPoint) {
    Vec2 s = canvas->GetComponent<Canvas>()->CanvasToScreen(canvasPoint);
    return Display::Get()->Capture(int(s.x), int(s.y), 1, 1).At(0, 0);
  }
  App app{AppOptions::Headless()};
  GameObject* canvas = nullptr;
};

TEST_F(Screen, TheCanvasKeepsTheReferenceWidth) {
  Canvas* c = canvas->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(c->scaleFactor(), 0.25f);
  EXPECT_FLOAT_EQ(c->size().x, 1080);
  EXPECT_FLOAT_EQ(c->size().y, 1920);
  auto* top = GameObject::Create("Top", canvas);
  RectOf(top)->Place({0.5f, 1}, {0, -35}, {200, 100}, {0.5f, 1});
  Rect r = RectOf(top)->canvasRect();
  EXPECT_FLOAT_EQ(r.yMax(), 1920 - 35);
  EXPECT_FLOAT_EQ(r.x, 440);
}

TEST(CanvasScale, AWindowWiderThanThreeByFourKeepsAThreeByFourHeight) {
  struct Case {
    Vec2 pixels;
    float widest;
    float scale;
  } cases[] = {
      {{540, 960}, Canvas::kWidestKeepingWidth, 0.5f},            // a phone keeps the width
      {{768, 1024}, Canvas::kWidestKeepingWidth, 768.0f / 1080},  // 3:4 too
      {{1280, 720}, Canvas::kWidestKeepingWidth, 0.5f},           // landscape: 1440 high
      {{1280, 720}, 0, 1280.0f / 1080},                           // a backdrop covers it
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(c.pixels, {1080, 1920}, 0, c.widest), c.scale)
        << c.pixels.x << "x" << c.pixels.y;
}

TEST_F(Screen, ATapReachesTheTopMostButton) {
  int under = 0, over = 0;
  ButtonAt({100, 100}, {400, 400}, under);
  ButtonAt({200, 200}, {400, 400}, over);  // later sibling: drawn on top
  Tap({300, 300});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap({150, 150});  // only the lower one is there
  EXPECT_EQ(under, 1);
  Tap({900, 1500});  // nothing there
  EXPECT_EQ(under + over, 2);
}

TEST_F(Screen, ABlockingFadingGroupStopsATap) {
  int clicks = 0;
  ButtonAt({0, 0}, {1080, 1920}, clicks);
  auto* popup = GameObject::Create("Popup", canvas);
  RectOf(popup)->Stretch();
  auto* group = popup->AddComponent<FadingGroup>();
  Box(popup, {200, 600}, {600, 600}, Color{0.2f, 0.2f, 0.2f, 1});  // the popup's panel
  Tap({500, 900});
  EXPECT_EQ(clicks, 0) << "the popup's panel takes the tap";
  group->SetBlocksRaycasts(false);
  Tap({500, 900});
  EXPECT_EQ(clicks, 1) << "a group that lets taps through";
  group->SetBlocksRaycasts(true);
  group->SetAlpha(0);
  Tap({500, 900});
  EXPECT_EQ(clicks, 1) << "an invisible blocking group still blocks";
}

TEST_F(Screen, NonInteractableControlsIgnoreTaps) {
  int clicks = 0;
  Button* b = ButtonAt({0, 0}, {500, 500}, clicks);
  b->SetInteractable(false);
  Tap({250, 250});
  EXPECT_EQ(clicks, 0);
  b->SetInteractable(true);
  b->gameObject()->AddComponent<FadingGroup>()->SetInteractable(false);
  Tap({250, 250});
  EXPECT_EQ(clicks, 0);
  b->GetComponent<FadingGroup>()->SetInteractable(true);
  Tap({250, 250});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Screen, AScrollViewSnapsToAPage) {
  auto* view = Box(canvas, {0, 560}, {1080, 800});
  auto* sv = view->AddComponent<ScrollView>();
  const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (const Color& c : colours) {
    auto* page = GameObject::Create("Page");
    page->AddComponent<Image>()->SetColor(c);
    sv->AddPage(page);
  }
  std::vector<int> changes;
  sv->onPageChanged.Add([&](int p) { changes.push_back(p); });
  auto drag = [&](float dx) {
    Canvas* c = canvas->GetComponent<Canvas>();
    Vec2 a{540, 960};
    Input::InjectPointer({PointerEvent::Type::Down, c->CanvasToScreen(a), 0});
    for (int i = 1; i <= 5; ++i)
      Input::InjectPointer(
          {PointerEvent::Type::Move, c->CanvasToScreen({a.x + dx * i / 5, a.y}), 0});
    Input::InjectPointer({PointerEvent::Type::Up, c->CanvasToScreen({a.x + dx, a.y}), 0});
    app.RunFrames(1);
    app.RunFor(0.5);
  };
  drag(-400);  // more than a fifth of a page to the left: the next page
  EXPECT_EQ(sv->currentPage(), 1);
  EXPECT_FLOAT_EQ(sv->scrollOffset(), 1080);
  EXPECT_TRUE(Near(PixelAt({540, 960}), Rgba8{0, 255, 0, 255}, 2));
  drag(100);  // a small drag back springs back to the same page
  EXPECT_EQ(sv->currentPage(), 1);
  drag(-400);
  drag(-400);  // past the last page it stays there
  EXPECT_EQ(sv->currentPage(), 2);
  EXPECT_TRUE(Near(PixelAt({540, 960}), Rgba8{0, 0, 255, 255}, 2));
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
  sv->MoveToPage(0, false);
  sv->RemovePage(0);  // the view keeps showing the page it shows
  EXPECT_EQ(sv->pageCount(), 2);
  EXPECT_EQ(sv->currentPage(), 0);
}

TEST_F(Screen, TheDriversSwipeDragsAScrollViewFrameByFrame) {
  auto* view = Box(canvas, {0, 560}, {1080, 800});
  auto* sv = view->AddComponent<ScrollView>();
  sv->SetPageSize(400);
  for (int i = 0; i < 4; ++i) sv->AddPage(GameObject::Create("Page"));
  struct Case {
    const char* line;
    int page;  // where the list comes to rest
  };
  const Case cases[] = {{"swipe 800 960 300 960", 1},        // half a page and more: the next one
                        {"swipe 300 960 900 960 0.5", 0},    // back, over half a second
                        {"swipe 540 960 500 960", 0},        // a tenth of a page: springs back
                        {"swipe 900 960 100 960 0.05", 2}};  // two pages' worth, quickly
  for (const Case& c : cases) {
    script::Driver d;
    d.LoadText(std::string(c.line) + "\nwait 0.5\n");
    ASSERT_EQ(d.Run(app), 0) << d.lastError();
    EXPECT_EQ(sv->currentPage(), c.page) << c.line;
    EXPECT_FLOAT_EQ(sv->scrollOffset(), c.page * 400.0f) << c.line << ": snapped";
  }
  const char* bad[] = {"swipe 1 2 3\n", "swipe 1 2 3 x\n", "swipe 1 2 3 4 -1\n",
                       "swipe 1 2 3 4 61\n"};
  for (const char* line : bad) {
    script::Driver d;
    d.LoadText(line);
    EXPECT_EQ(d.Run(app), 1) << line;
    EXPECT_NE(d.lastError().find("swipe: "), std::string::npos) << d.lastError();
  }
}

TEST_F(Screen, TheSwitcherAppliesStatesByItsRules) {
  auto* bar = Box(canvas, {0, 0}, {100, 100});
  auto* vs = canvas->AddComponent<VisualStateSwitcher>();
  vs->AddState("Hidden").Set(bar, VisualProperty::Active, false);
  vs->AddState("Shown")
      .Set(bar, VisualProperty::Active, true)
      .Set(bar, VisualProperty::AnchoredPosition, Vec2{0, 50});
  int changed = 0;
  vs->onChanged.Add([&](int) { ++changed; });
  EXPECT_EQ(vs->currentState(), -1);

  vs->SetState(0);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(changed, 1);
  bar->SetActive(true);  // something else shows it
  vs->SetState(0);       // same state, not forced: nothing happens
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(changed, 1);
  vs->SetState(0, true);  // forced: applied again at once
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(changed, 2);

  LogCapture log;
  vs->SetState(7);
  vs->SetState("Nowhere");
  EXPECT_EQ(vs->currentState(), 0);
  EXPECT_EQ(log.Count("VisualStateSwitcher"), 2);

  vs->animation.duration = 0.5f;
  vs->SetState("Shown");  // animated: shown at once, moved over the duration
  EXPECT_EQ(vs->currentState(), 1);
  EXPECT_EQ(vs->currentStateName(), "Shown");
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_TRUE(vs->isChanging());
  app.RunFor(0.6);
  EXPECT_FALSE(vs->isChanging());
  EXPECT_EQ(RectOf(bar)->anchoredPosition(), (Vec2{0, 50}));
  EXPECT_EQ(changed, 3);
}

TEST_F(Screen, TheScriptedDriverTapsByTextAndReportsTheFailingLine) {
  int clicks = 0;
  auto* b = ButtonAt({100, 100}, {300, 120}, clicks);
  auto* label = GameObject::Create("Label", b->gameObject());
  RectOf(label)->Stretch();
  label->AddComponent<Text>()->SetText("Play");

  script::Driver ok;
  ok.LoadText("# a comment\n\ntap \"Play\"\nframes 3\nwait 0.1\nkey escape\n");
  EXPECT_EQ(ok.Run(app), 0) << ok.lastError();
  EXPECT_EQ(clicks, 1);

  struct Case {
    const char* text;
    const char* error;
  };
  const Case failures[] = {
      {"frames 1\nfly away\n", "script:2: unknown command \"fly\""},
      {"tap \"Nothing\"\n", "script:1: tap: nothing on screen shows \"Nothing\""},
      {"log-contains \"never logged\"\n", "script:1: log-contains: no log line"},
      {"wait soon\n", "script:1: wait: not a number"},
      {"tap \"unclosed\n", "script:1: unclosed quote"},
      // Waits that would never end, or end at once by overflowing, name the range.
      {"frames 2\nframes 999999999999999999999999999\n",
       "script:2: frames: 999999999999999999999999999 is out of range (0 to 10000000)"},
      {"frames 10000001\n", "script:1: frames: 10000001 is out of range (0 to 10000000)"},
      {"frames -1\n", "script:1: frames: -1 is out of range"},
      {"frames 1.5\n", "script:1: frames: not a whole number: 1.5"},
      {"wait 1e30\n", "script:1: wait: 1e30 is out of range (0 to 3600)"},
      {"wait 3601\n", "script:1: wait: 3601 is out of range (0 to 3600)"},
      {"wait inf\n", "script:1: wait: inf is out of range"},
      {"wait nan\n", "script:1: wait: not a number: nan"},
  };
  for (const Case& c : failures) {
    script::Driver d;
    d.LoadText(c.text);
    EXPECT_EQ(d.Run(app), 1) << c.text;
    EXPECT_EQ(d.lastError().rfind(c.error, 0), 0u) << d.lastError();
  }

  script::RegisterCommand("expect-clicks", [&](script::Context& ctx) {
    long n = 0;
    if (ctx.args.size() != 1 || !script::ParseInt(ctx.args[0], n))
      return ctx.error = "usage", false;
    if (n != clicks) return ctx.error = "clicks " + std::to_string(clicks), false;
    return true;
  });
  script::Driver custom;
  custom.LoadText("tap 200 1760\nexpect-clicks 2\n");  // (200, 160 from the bottom)
  EXPECT_EQ(custom.Run(app), 0) << custom.lastError();
}

TEST_F(Screen, TheScriptedDriverStillStepsAFrameEverySixtiethAndNeverWaits) {
  int waits = 0;
  app.SetIdleWait([&](double) { return ++waits, false; });
  const int64_t frames = Time::frameCount();
  const double clock = Time::realtimeSinceStartupAsDouble();
  script::Driver d;
  d.LoadText("wait 1.5\nframes 10\n");  // nothing on screen moves
  EXPECT_EQ(d.Run(app), 0) << d.lastError();
  EXPECT_EQ(Time::frameCount() - frames, 90 + 10);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble() - clock, 1.5 + 10.0 / 60, 1e-9);
  EXPECT_EQ(waits, 0) << "headless runs never sleep";
}

TEST_F(Screen, ASlicedImageKeepsItsCornersAtTheirSizeAndStretchesTheMiddle) {
  // 100 x 100 pixels: a 40-pixel border whose corners are empty.
  RgbaImage pic;
  pic.width = pic.height = 100;
  pic.rgba.assign(100 * 100 * 4, 255);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((x < 40 || x >= 60) && (y < 40 || y >= 60)) pic.Set(x, y, {0, 0, 0, 0});
  auto sprite = Sprite::Create(Texture::FromImage(pic));
  sprite->SetBorder(40);
  auto* panel =
      Box(canvas, {100, 100}, {800, 400}, Color{1, 0, 0, 1});  // 200 x 100 pixels at a quarter
  panel->GetComponent<Image>()->SetSprite(sprite);
  panel->GetComponent<Image>()->SetType(Image::Type::Sliced);
  struct Case {
    const char* story;
    Vec2 at;  // canvas units
    bool red;
  };
  const Case cases[] = {
      {"inside a corner", {110, 110}, false},
      {"past the corner along the bottom (stretched it would reach 420)", {160, 110}, true},
      {"past the corner up the side", {110, 160}, true},
      {"the middle", {500, 300}, true},
      {"the far corner", {890, 490}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    EXPECT_EQ(Near(PixelAt(c.at), Rgba8{255, 0, 0, 255}, 60), c.red);
  }
}

TEST_F(Screen, TextAndImagesAreDrawnAtTheirRectangles) {
  auto* bar = Box(canvas, {0, 0}, {1080, 200}, Color{0, 0, 1, 1});
  auto* img = bar->GetComponent<Image>();
  img->SetType(Image::Type::Filled);
  img->SetFillAmount(0.5f);
  EXPECT_TRUE(Near(PixelAt({200, 100}), Rgba8{0, 0, 255, 255}, 2));
  EXPECT_FALSE(Near(PixelAt({800, 100}), Rgba8{0, 0, 255, 255}, 40))
      << "the unfilled half is empty";
  auto* t = GameObject::Create("T", canvas);
  RectOf(t)->Place({0, 0}, {0, 1000}, {1080, 200}, {0, 0});
  auto* text = t->AddComponent<Text>();
  text->SetText("WWWWWWWW");
  text->SetFontSize(160);
  Vec2 size = text->preferredSize();
  EXPECT_GT(size.x, 500);
  EXPECT_LT(size.y, 400);
}

// An image turns with its object about its pivot: a bar lying along x
// stands upright after a quarter turn.
TEST_F(Screen, AnImageTurnsWithItsObject) {
  auto* bar = Box(canvas, {340, 900}, {400, 120}, Color{1, 0, 0, 1});
  RectOf(bar)->SetPivot({0.5f, 0.5f});
  RectOf(bar)->Place({0, 0}, {540, 960}, {400, 120});
  EXPECT_TRUE(Near(PixelAt({700, 960}), Rgba8{255, 0, 0, 255}, 2));
  bar->transform()->SetLocalRotation(90);
  EXPECT_FALSE(Near(PixelAt({700, 960}), Rgba8{255, 0, 0, 255}, 40)) << "its end has turned away";
  EXPECT_TRUE(Near(PixelAt({540, 1140}), Rgba8{255, 0, 0, 255}, 2)) << "it reaches up";
}

// A swipe is a real drag through the input layer; back is the back key.
TEST_F(Screen, TheDriverSwipesAListAndPressesBack) {
  auto* view = Box(canvas, {0, 0}, {1080, 1920});
  auto* sv = view->AddComponent<ScrollView>();
  sv->SetHorizontal(false);
  for (int i = 0; i < 3; ++i) sv->AddPage(GameObject::Create("Page"));
  int backs = 0;
  auto token = Input::backKey().Add([&] { ++backs; });
  script::Driver up;
  up.LoadText("swipe 540 1500 540 500\nwait 0.5\nback\n");
  EXPECT_EQ(up.Run(app), 0) << up.lastError();
  EXPECT_EQ(sv->currentPage(), 1) << "a finger moving up shows the next page";
  script::Driver down;
  down.LoadText("swipe 540 500 540 1400 0.5\nwait 0.5\n");
  EXPECT_EQ(down.Run(app), 0) << down.lastError();
  Input::backKey().Remove(token);
  EXPECT_EQ(sv->currentPage(), 0) << "and moving down the one before";
  EXPECT_EQ(backs, 1);
  script::Driver bad;
  bad.LoadText("swipe 1 2 3\n");
  EXPECT_EQ(bad.Run(app), 1);
  EXPECT_NE(bad.lastError().find("usage: swipe"), std::string::npos) << bad.lastError();
}

}  // namespace
}  // namespace engine::ui
