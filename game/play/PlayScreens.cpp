/*
 * Builds the level's screens in code: the HUD, the pause and end screens, the tutorial card and
 * the save notice. Each builder makes a node under `parent`, adds the controlling component,
 * creates the visible pieces and stores them in that component's fields, then returns the
 * component or the node. Taps travel from a button's lambda to the HUD, the end screen or
 * GameControl. The HUD must be built before the pause screen, whose buttons call into it.
 */
#include "game/play/PlayScreens.h"

#include "game/play/CanvasControl.h"
#include "game/play/GameControl.h"
#include "game/play/HudLayout.h"
#include "game/play/PausePopup.h"
#include "game/play/SaveNotice.h"
#include "game/play/StarAnimator.h"
#include "game/play/UIEnd.h"
#include "game/play/UITutorial.h"
#include "game/play/UiKit.h"

namespace play_ui {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::ui::TextAlign;
using engine::ui::VisualProperty;
using engine::ui::VisualStateSwitcher;

// Shared by the pause and end screens, so the same action reads and looks alike on both.
constexpr const char* kReplayDeal = "Replay this deal";
constexpr Color kReplayColour{0.20f, 0.42f, 0.70f, 1};

// Three stars in a row; `vs` gets the states "0" to "3" (that many lit).
std::vector<engine::ui::Image*> StarRow(GameObject* parent, float size, float gap,
                                        VisualStateSwitcher* vs) {
  std::vector<engine::ui::Image*> stars;
  for (int i = 0; i < 3; ++i) {
    // Centres lie one star plus one gap apart, around the parent's middle: size 62 and gap 10 give
    // x = -72, 0 and 72, a row 206 wide in the HUD's 220 node.
    auto* star = Node(parent, "Star" + std::to_string(i + 1), kCentre, {(i - 1) * (size + gap), 0},
                      {size, size})
                     ->AddComponent<engine::ui::Image>();
    star->SetSprite(StarSprite(int(size)));
    star->SetColor(palette::StarOff);
    star->SetRaycastTarget(false);
    stars.push_back(star);
  }
  // Each state sets all three colours, not just the lit ones, so going from "3" down to "1" also
  // turns stars off. State "2" lights stars 0 and 1 and leaves star 2 off. With a null `vs` the
  // caller adds its own states.
  if (vs)
    for (int s = 0; s <= 3; ++s) {
      auto& state = vs->AddState(std::to_string(s));
      for (int i = 0; i < 3; ++i)
        state.Set(stars[size_t(i)]->gameObject(), VisualProperty::GraphicColor,
                  i < s ? palette::StarOn : palette::StarOff);
    }
  return stars;
}

}  // namespace

// Makes the HUD's pieces and hands them to two components: CanvasControl, which the buttons call,
// and HudLayout, which positions them. Pieces with empty positions here get theirs from
// HudLayout::Apply, so a new piece without a place of its own must be registered with the layout
// and handled there.
CanvasControl* BuildHud(GameObject* parent) {
  auto* root = FillNode(parent, "GamePlayHud");
  auto* hud = root->AddComponent<CanvasControl>();
  Ref<CanvasControl> h(hud);
  // HudLayout places the bars and what is on them for the window's shape;
  // the pieces are made here.
  auto* layout = root->AddComponent<HudLayout>();
  auto rectOf = [](engine::Component* c) { return engine::ui::RectOf(c->gameObject()); };

  // Top bar: level name and allowance on the left, stars in the middle,
  // the running time on the right. It slides in from above.
  auto* top = Panel(root, "TopBar", kTop, {0, CanvasControl::kTopShownY}, hud_layout::kTopBarSize,
                    palette::Bar, 28, {0.5f, 1});
  // Both fields point at the one bar, so moving either moves the whole title bar.
  hud->rectTopRoot = engine::ui::RectOf(top->gameObject());
  hud->rectTop = hud->rectTopRoot;
  GameObject* bar = top->gameObject();
  // (Its texts and stars are placed by the layout.)
  hud->txtMapName =
      LabelAt(bar, "MapName", {}, {}, {}, "", 38, Color::White(), true, TextAlign::Left);
  hud->txtTimeSucjection = LabelAt(bar, "TimeSucjection", {}, {}, {}, "", 23,
                                   Color{0.85f, 0.92f, 0.88f, 1}, false, TextAlign::Left);
  auto* starsNode = Node(bar, "Stars", {}, {}, {220, 70});
  hud->vsStar = starsNode->AddComponent<VisualStateSwitcher>();
  StarRow(starsNode, 62, 10, hud->vsStar.get());
  hud->txtTime =
      LabelAt(bar, "Time", {}, {}, {}, "00:00", 46, Color::White(), true, TextAlign::Right);
  layout->topBar = hud->rectTopRoot;
  layout->mapName = rectOf(hud->txtMapName.get());
  layout->timeSucjection = rectOf(hud->txtTimeSucjection.get());
  layout->stars = engine::ui::RectOf(starsNode);
  layout->time = rectOf(hud->txtTime.get());

  // Bottom bar: the four helpers, sliding up from below.
  auto* bottom = Panel(root, "BottomBar", kBottom, {0, hud_layout::kBottomShownY},
                       hud_layout::kBottomBarSize, palette::Bar, 44, {0.5f, 0});
  hud->rectBottom = engine::ui::RectOf(bottom->gameObject());
  // As with the top bar, the two fields share one rect.
  hud->rectBottomHide = hud->rectBottom;
  layout->bottomBar = hud->rectBottom;
  struct Item {
    const char* text;
    Color color;
    // A pointer to member lets one loop build all four buttons.
    void (CanvasControl::*handler)();
  };
  const Item items[] = {{"Hint", palette::Amber, &CanvasControl::OnHint_Click},
                        {"Undo", palette::Jade, &CanvasControl::OnUndo_Click},
                        {"Shuffle", Color{0.20f, 0.42f, 0.70f, 1}, &CanvasControl::OnShuffle_Click},
                        {"Pause", palette::Crimson, &CanvasControl::NotifyPause_Click}};
  // The order of the items matters, since Apply places buttons by index. In a row, a step of 250
  // puts them at x = -375, -125, 125 and 375; in the landscape column, a step of 132 + 18 = 150
  // puts them at y = 225, 75, -75 and -225, with Hint on top.
  for (int i = 0; i < 4; ++i) {
    // Copied into the lambda by value, because `items` is gone by the time a button is tapped. The
    // Ref is tested at the tap as well.
    auto handler = items[i].handler;
    auto* button = TextButton(bottom->gameObject(), items[i].text, kCentre, {},
                              hud_layout::kRowButtonSize, items[i].color, [h, handler] {
                                if (h) (h.get()->*handler)();
                              });
    layout->buttons.push_back(rectOf(button));
  }
  hud->vsBottom = root->AddComponent<VisualStateSwitcher>();
  hud->vsBottom->animation.duration = 0.3f;
  // The states' positions are the layout's too.
  hud->vsBottom->AddState("Hidden");
  // Apply finds both states by these exact names and fills in the bar's position, so they must
  // exist before it runs and a renamed state must be renamed there too.
  hud->vsBottom->AddState("Shown");
  layout->vsBottom = hud->vsBottom;
  // Must come after every piece is registered, since Apply skips the ones that are not set. It
  // cannot be left to Update either: the layout starts out as Portrait, so in a portrait window
  // Update would see no change and never place anything.
  layout->Apply(hud_layout::Current());

  // The automatic-shuffle banner, hidden until a shuffle needs it.
  auto* banner = Node(root, "ReshuffleBanner", kCentre, {0, 0}, {880, 170});
  auto* group = banner->AddComponent<engine::ui::FadingGroup>();
  // The banner lets taps through to what lies under it.
  group->SetBlocksRaycasts(false);
  auto* plate = Panel(banner, "Plate", kCentre, {0, 0}, {880, 170}, palette::Bar, 40);
  Label(plate->gameObject(), "NO MORE MOVES - SHUFFLING", 46, Color::White(), true);
  hud->reshuffleGroup = group;
  banner->SetActive(false);
  return hud;
}

// Builds the pause card over a dimmed, window-filling image. The four buttons are 140 high and 170
// apart, which leaves 30 between them; the lowest ends at y = -390, 90 above the card's bottom
// edge at -480. A fifth button at this spacing would not fit without a taller card.
GameObject* BuildPauseScreen(GameObject* parent, CanvasControl* hud) {
  auto* root = FillNode(parent, "PauseScreen");
  auto* dim = root->AddComponent<engine::ui::Image>();
  dim->SetColor(palette::Dim);  // also keeps taps off the board
  auto* popup = root->AddComponent<PausePopup>();
  auto* card = Panel(root, "PauseCard", kCentre, {0, 0}, {760, 960}, palette::Card, 56);
  // PausePopup gets the card, not the root, so a shift for the notch moves the card while the
  // dimming still fills the window.
  popup->rootRect = engine::ui::RectOf(card->gameObject());
  LabelAt(card->gameObject(), "Title", kTop, {0, -120}, {700, 110}, "PAUSED", 84, palette::Ink,
          true, TextAlign::Center);
  Ref<CanvasControl> h(hud);
  TextButton(
      card->gameObject(), "Continue", kCentre, {0, 190}, {560, 140}, palette::Jade,
      [h] {
        if (h) h->Continue();
      },
      52);
  // Restart deals afresh; the replay keeps the faces this level was dealt.
  TextButton(
      card->gameObject(), "Restart", kCentre, {0, 20}, {560, 140}, palette::Amber,
      [h] {
        if (h) h->RestartWithRandom();
      },
      52);
  TextButton(
      card->gameObject(), kReplayDeal, kCentre, {0, -150}, {560, 140}, kReplayColour,
      [h] {
        if (h) h->ReplayDeal();
      },
      44);
  TextButton(
      card->gameObject(), "Home", kCentre, {0, -320}, {560, 140}, palette::Crimson,
      [h] {
        if (h) h->OnHome_Click(false);
      },
      52);
  return root;
}

// Builds the end card and links its sequence: the star animation's onFinished calls
// UIEnd::CheckShowNewBest, so the check for a new best waits until the stars are done. UIEnd gets
// the time labels, the badge and the Next button to work with.
UIEnd* BuildEndScreen(GameObject* parent) {
  auto* root = FillNode(parent, "EndScreen");
  auto* dim = root->AddComponent<engine::ui::Image>();
  dim->SetColor(palette::Dim);
  auto* end = root->AddComponent<UIEnd>();
  auto* card = Panel(root, "EndCard", kCentre, {0, 0}, {880, 1240}, palette::Card, 60);
  end->recEndUI = engine::ui::RectOf(card->gameObject());
  GameObject* c = card->gameObject();
  LabelAt(c, "Title", kTop, {0, -110}, {820, 100}, "LEVEL COMPLETE", 72, palette::Jade, true,
          TextAlign::Center);

  // Stars, unlit at state 0 and lit one by one by the animation.
  auto* starsNode = Node(c, "Stars", kTop, {0, -330}, {640, 220});
  // No switcher is passed, because the states "0" to "3" are not wanted here: the single reset
  // state below also covers scale, and the animator does the lighting.
  const std::vector<engine::ui::Image*> stars = StarRow(starsNode, 190, 24, nullptr);
  end->vsResetAnim = starsNode->AddComponent<VisualStateSwitcher>();
  auto& unlit = end->vsResetAnim->AddState("0");
  end->anim = starsNode->AddComponent<StarAnimator>();
  for (int i = 0; i < 3; ++i) {
    unlit.Set(stars[size_t(i)]->gameObject(), VisualProperty::GraphicColor, palette::StarOff);
    // Scale is reset along with colour, so both start from the same values whenever the state is
    // applied.
    unlit.Set(stars[size_t(i)]->gameObject(), VisualProperty::Scale, engine::Vec3{1, 1, 1});
    // Added from left to right, which is the order the animator receives them in.
    end->anim->stars.push_back(stars[size_t(i)]);
  }
  Ref<UIEnd> e(end);
  end->anim->onFinished.Add([e] {
    if (e) e->CheckShowNewBest();
  });

  // Times.
  LabelAt(c, "BestLabel", kTop, {-200, -540}, {360, 50}, "BEST TIME", 36,
          Color{0.4f, 0.38f, 0.34f, 1}, true, TextAlign::Center);
  end->txtBest = LabelAt(c, "Best", kTop, {-200, -610}, {360, 90}, "00:00", 80, palette::Ink, true,
                         TextAlign::Center);
  LabelAt(c, "RecordLabel", kTop, {200, -540}, {360, 50}, "THIS PLAY", 36,
          Color{0.4f, 0.38f, 0.34f, 1}, true, TextAlign::Center);
  end->txtRecordTime = LabelAt(c, "RecordTime", kTop, {200, -610}, {360, 90}, "00:00", 80,
                               palette::Ink, true, TextAlign::Center);
  // The badge is drawn white (it fades in from clear white); its words and
  // ring are crimson and fade with it.
  auto* badge = Panel(c, "NewBest", kTop, {0, -735}, {400, 92}, Color::White(), 46);
  badge->gameObject()->AddComponent<engine::ui::FadingGroup>()->SetBlocksRaycasts(false);
  auto* ring = Panel(badge->gameObject(), "Ring", kCentre, {0, 0}, {384, 76}, palette::Crimson, 38);
  // Leaves a crimson border 6 wide all round: 384 - 372 and 76 - 64 are both 12, split over two
  // sides.
  Panel(ring->gameObject(), "Inner", kCentre, {0, 0}, {372, 64}, Color::White(), 32);
  Label(ring->gameObject(), "NEW BEST!", 44, palette::Crimson, true);
  badge->gameObject()->SetActive(false);
  end->newBest = badge;

  // Next (with its icon) and home.
  end->NextBnt = TextButton(
      c, "Next", kBottom, {0, 230}, {600, 150}, palette::Jade,
      [e] {
        if (e) e->OnNext_Click();
      },
      56);
  end->NextIcon = Node(end->NextBnt->gameObject(), "NextIcon", {1, 0.5f}, {-80, 0}, {64, 64})
                      ->AddComponent<engine::ui::Image>();
  end->NextIcon->SetSprite(PlaySprite(64));
  // The icon lies on the Next button, so it must not take taps itself.
  end->NextIcon->SetRaycastTarget(false);
  end->vsNextState = end->NextBnt->gameObject()->AddComponent<VisualStateSwitcher>();
  // The states differ only in the icon's scale: "Off" draws the 64-wide icon at about 54, "On" at
  // full size.
  end->vsNextState->AddState("Off").Set(end->NextIcon->gameObject(), VisualProperty::Scale,
                                        engine::Vec3{0.85f, 0.85f, 1});
  end->vsNextState->AddState("On").Set(end->NextIcon->gameObject(), VisualProperty::Scale,
                                       engine::Vec3{1, 1, 1});
  // This button and the replay beside it call GameControl directly, looking it up at the tap,
  // while Next goes through UIEnd. Home spans x = -390 to -70 and the replay -50 to 390, so they
  // fill 780 of the card's 880 with 20 between them.
  TextButton(
      c, "Home", kBottom, {-230, 70}, {320, 110}, Color{0.45f, 0.42f, 0.38f, 1},
      [] { GameControl::Instance()->NotifyHome_Click(); }, 44);
  TextButton(
      c, kReplayDeal, kBottom, {170, 70}, {440, 110}, kReplayColour,
      [] { GameControl::Instance()->NotifyReplayDeal(); }, 40);
  return end;
}

// Builds the tutorial card with its text empty, for UITutorial to fill. The card stands 24 up and
// is 230 high, so it covers the place of the phone's bottom bar, which reaches from 24 to 214. The
// group blocks no raycasts, so the board stays playable under it.
UITutorial* BuildTutorialOverlay(GameObject* parent) {
  auto* root = FillNode(parent, "TutorialOverlay");
  auto* group = root->AddComponent<engine::ui::FadingGroup>();
  group->SetBlocksRaycasts(false);
  auto* tutorial = root->AddComponent<UITutorial>();
  tutorial->group = group;
  auto* card = Panel(root, "Card", kBottom, {0, 24}, {1040, 230}, palette::Card, 48, {0.5f, 0});
  Panel(card->gameObject(), "Accent", {0, 0.5f}, {18, 0}, {16, 170}, palette::Jade, 8);
  LabelAt(card->gameObject(), "Tag", kTop, {0, -34}, {900, 40}, "HOW TO PLAY", 32, palette::Jade,
          true, TextAlign::Center);
  tutorial->txt = LabelAt(card->gameObject(), "Text", kCentre, {0, -18}, {940, 130}, "", 46,
                          palette::Ink, true, TextAlign::Center);
  // Wrapping keeps a longer instruction inside the 940-wide label.
  tutorial->txt->SetWrap(true);
  return tutorial;
}

// Builds a short message that takes no taps at all. The toast covers y = 260 to 356, which is 46
// above the top of the phone's bottom bar at 214.
SaveNotice* BuildSaveNotice(GameObject* parent) {
  auto* root = FillNode(parent, "SaveNotice");
  auto* notice = root->AddComponent<SaveNotice>();
  // Above the bottom bar, clear of the board's centre.
  auto* toast = Node(root, "Toast", kBottom, {0, 260}, {760, 96}, {0.5f, 0});
  auto* group = toast->AddComponent<engine::ui::FadingGroup>();
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  auto* plate = Panel(toast, "Plate", kCentre, {0, 0}, {760, 96}, palette::Bar, 40);
  plate->SetRaycastTarget(false);
  notice->label = Label(plate->gameObject(), SaveNotice::kText, 40, Color::White(), false);
  notice->label->SetRaycastTarget(false);
  notice->group = group;
  // Only the toast is switched off; SaveNotice sits on the root, which stays active, so the
  // component is not disabled along with what it shows.
  toast->SetActive(false);
  return notice;
}

}  // namespace play_ui
