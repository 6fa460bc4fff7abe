#include "game/menus/SettingScreens.h"

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/RewardPopup.h"
#include "game/menus/Setting.h"
#include "game/menus/SettingArt.h"
#include "game/menus/StarRatingPopup.h"
#include "game/menus/ThemeSettingItemView.h"
#include "game/play/GameControl.h"
#include "game/play/UiKit.h"
#include "game/util/EffectListener.h"

namespace settings_ui {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::ui::TextAlign;
using engine::ui::VisualProperty;
using namespace play_ui;

constexpr Color kSky{0.20f, 0.42f, 0.70f, 1};
constexpr Color kSoftInk{0.40f, 0.38f, 0.34f, 1};
constexpr Color kScreenShade{0.03f, 0.09f, 0.08f, 0.62f};

engine::ui::Image* Picture(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                           Vec2 size, std::shared_ptr<engine::Sprite> sprite, Color color) {
  auto* img = Node(parent, name, anchor, position, size)->AddComponent<engine::ui::Image>();
  img->SetSprite(std::move(sprite));
  img->SetColor(color);
  img->SetRaycastTarget(false);
  return img;
}

// A function of the screen bound to a button, safe once the screen is gone.
template <class C, class... A>
std::function<void()> Call(C* component, void (C::*method)(A...), A... args) {
  Ref<C> ref(component);
  return [ref, method, args...] {
    if (C* c = ref.get()) (c->*method)(args...);
  };
}

// The settings rows: an icon in a jade badge and a title on a cream card.
GameObject* Row(GameObject* parent, const std::string& name, float y, const std::string& title,
                std::shared_ptr<engine::Sprite> icon) {
  auto* card = Panel(parent, name, kTop, {0, y}, {960, 190}, palette::Card, 48);
  GameObject* c = card->gameObject();
  auto* badge = Panel(c, "Badge", kLeft, {95, 0}, {110, 110}, palette::Jade, 55);
  Picture(badge->gameObject(), "Icon", kCentre, {0, 0}, {64, 64}, std::move(icon), Color::White());
  LabelAt(c, "Title", kLeft, {285, 0}, {180, 70}, title, 50, palette::Ink, true, TextAlign::Left);
  return c;
}

// A wide menu button with a chevron at its right end.
void MenuButton(GameObject* parent, const std::string& text, float y, Color color,
                std::function<void()> onClick) {
  auto* b = TextButton(parent, text, kTop, {0, y}, {960, 170}, color, std::move(onClick), 54);
  Picture(b->gameObject(), "Chevron", kRight, {-80, 0}, {56, 56},
          settings_art::ChevronSprite(64, false), {1, 1, 1, 0.9f});
}

GameObject* Panel0(GameObject* root, Setting* s) {
  GameObject* p = FillNode(root, "MainPanel");
  GameObject* music = Row(p, "Music", -300, "Music", settings_art::NoteSprite(96));
  RoundIconButton(music, "Previous", kRight, {-480, 0}, 96, settings_art::ChevronSprite(64, true),
                  palette::Amber, Call(s, &Setting::PreviousMusic));
  RoundIconButton(music, "Next", kRight, {-80, 0}, 96, settings_art::ChevronSprite(64, false),
                  palette::Amber, Call(s, &Setting::NextMusic));
  s->txtMusicName = LabelAt(music, "MusicName", kRight, {-280, 0}, {300, 60}, "None", 34,
                            palette::Ink, true, TextAlign::Center);

  GameObject* sound = Row(p, "Sound", -520, "Sound", settings_art::SpeakerSprite(96));
  auto* toggle = TextButton(sound, "", kRight, {-280, 0}, {400, 110}, palette::Jade,
                            Call(s, &Setting::ChangeSound), 40);
  s->txtSoundName = toggle->GetComponentInChildren<engine::ui::Text>(true);
  s->txtSoundName->SetText("Sound On");

  MenuButton(p, "Theme", -790, palette::Jade, Call(s, &Setting::SetState, 1));
  MenuButton(p, "How to play", -990, palette::Amber, Call(s, &Setting::SetState, 2));
  MenuButton(p, "Credit", -1190, kSky, Call(s, &Setting::SetState, 3));
  LabelAt(p, "Hint", kTop, {0, -1340}, {960, 50},
          "Clear levels to unlock new tile sets and backgrounds", 32, {0.85f, 0.93f, 0.89f, 0.9f},
          false, TextAlign::Center);
  return p;
}

// A section title over a list, on the screen's shade.
void Section(GameObject* parent, const std::string& title, float y) {
  LabelAt(parent, "Section " + title, kTop, {0, y}, {960, 70}, title, 52, Color::White(), true,
          TextAlign::Left);
  LabelAt(parent, "Swipe " + title, kTop, {0, y}, {960, 70}, "swipe to browse", 32,
          {0.85f, 0.93f, 0.89f, 0.75f}, false, TextAlign::Right);
}

engine::ui::ScrollView* List(GameObject* parent, const std::string& name, float y, float height,
                             float pageSize) {
  GameObject* node = Node(parent, name, kTop, {0, y}, {1080, height}, {0.5f, 1});
  auto* list = node->AddComponent<engine::ui::ScrollView>();
  list->SetHorizontal(true);
  list->SetPageSize(pageSize);
  return list;
}

GameObject* Panel1(GameObject* root, Setting* s) {
  GameObject* p = FillNode(root, "ThemePanel");
  Section(p, "Tile sets", -250);
  s->tileSetScroll = List(p, "TileSets", -290, 500, 430);
  Section(p, "Backgrounds", -830);
  s->bgScroll = List(p, "Backgrounds", -870, 780, 400);
  LabelAt(p, "Hint", kTop, {0, -1715}, {960, 50},
          "The one in the middle is yours, if it is unlocked", 32, {0.85f, 0.93f, 0.89f, 0.8f},
          false, TextAlign::Center);
  Ref<Setting> ref(s);
  s->tileSetScroll->onPageChanged.Add([ref](int) {
    if (ref) ref->OnThemeChange();
  });
  s->bgScroll->onPageChanged.Add([ref](int) {
    if (ref) ref->OnBgChange();
  });
  s->tilesetView = MakeTileSetItem;
  s->backgroundView = MakeBackgroundItem;
  return p;
}

GameObject* Panel2(GameObject* root) {
  GameObject* p = FillNode(root, "HowToPlayPanel");
  auto* card = Panel(p, "Card", kTop, {0, -210}, {960, 1230}, palette::Card, 56, {0.5f, 1});
  GameObject* c = card->gameObject();
  LabelAt(c, "Title", kTop, {0, -90}, {880, 90}, "Clear the board, pair by pair", 54, palette::Jade,
          true, TextAlign::Center);
  // Each rule with the lines it takes on the card.
  const std::pair<const char*, int> rules[] = {
      {"Tap two free tiles with the same face to take them off the board.", 2},
      {"A tile is free when no tile lies on it and its left or right side is open. "
       "Blocked tiles are shown grey.",
       3},
      {"Hint shows a free pair, Undo puts the last pair back, Shuffle deals the tiles again.", 3},
      {"Every level starts with three stars. The first hint, undo or shuffle and running past the "
       "level's time each cost one star.",
       3},
      {"Levels you clear unlock new tile sets and backgrounds here, in Theme.", 2}};
  float y = -230;
  for (const auto& [rule, lines] : rules) {
    auto* dot = Panel(c, "Dot", kTop, {-400, y - 22}, {30, 30}, palette::Amber, 15);
    dot->SetRaycastTarget(false);
    auto* t =
        Node(c, "Rule", kTop, {40, y}, {800, 200}, {0.5f, 1})->AddComponent<engine::ui::Text>();
    t->SetText(rule);
    t->SetFontSize(38);
    t->SetColor(palette::Ink);
    t->SetAlignment(TextAlign::TopLeft);
    t->SetWrap(true);
    t->SetRaycastTarget(false);
    y -= float(lines) * 47 + 62;
  }
  return p;
}

GameObject* Panel3(GameObject* root) {
  GameObject* p = FillNode(root, "CreditPanel");
  auto* card = Panel(p, "Card", kTop, {0, -210}, {960, 1000}, palette::Card, 56, {0.5f, 1});
  GameObject* c = card->gameObject();
  auto* badge = Panel(c, "Badge", kTop, {0, -150}, {170, 170}, palette::Jade, 85);
  Picture(badge->gameObject(), "Star", kCentre, {0, 6}, {110, 110}, StarSprite(128),
          palette::StarOn);
  LabelAt(c, "Title", kTop, {0, -300}, {880, 90}, "Norvix Mahjong", 64, palette::Ink, true,
          TextAlign::Center);
  LabelAt(c, "Version", kTop, {0, -370}, {880, 50}, "Version " + engine::platform::AppVersion(), 36,
          kSoftInk, false, TextAlign::Center);
  const char* lines[] = {"Tiles, backgrounds and music made by our own programs",
                         "Built on SDL2, SDL2_image, SDL2_ttf and SDL2_mixer",
                         "with FFmpeg, nlohmann/json, libcurl and liblzma",
                         "Text set in DejaVu Sans", "Thank you for playing!"};
  float y = -490;
  for (const char* line : lines) {
    LabelAt(c, "Line", kTop, {0, y}, {900, 50}, line, 34, palette::Ink, false, TextAlign::Center);
    y -= 80;
  }
  return p;
}

// One entry card: a frame with the preview, the darkening and lock with the
// caption while locked, and the "NEW" marker; the card is the button.
void Card(GameObject* entry, ThemeSettingItemView* view, Vec2 cardSize, Vec2 previewSize) {
  auto* frame = Panel(entry, "Card", kCentre, {0, 0}, cardSize, Color::White(), 34);
  GameObject* f = frame->gameObject();
  view->imgBg = Picture(f, "Preview", kCentre, {0, 0}, previewSize, nullptr, Color::White());
  view->imgBg->SetPreserveAspect(true);
  auto* dark = Panel(f, "Black", kCentre, {0, 0}, previewSize, {0.02f, 0.05f, 0.05f, 0.62f}, 22);
  dark->SetRaycastTarget(false);
  view->blackImg = dark->gameObject();
  GameObject* block = Node(f, "Block", kCentre, {0, 0}, previewSize);
  view->objBlock = block;
  auto* lockDisc = Panel(block, "LockDisc", kCentre, {0, 40}, {120, 120}, {0, 0, 0, 0.45f}, 60);
  lockDisc->SetRaycastTarget(false);
  Picture(lockDisc->gameObject(), "Lock", kCentre, {0, 0}, {78, 78}, settings_art::LockSprite(96),
          Color::White());
  auto* caption = Node(block, "Unlock", kCentre, {0, -80}, {previewSize.x - 24, 84})
                      ->AddComponent<engine::ui::Text>();
  caption->SetFontSize(31);
  caption->SetBold(true);
  caption->SetWrap(true);
  caption->SetRaycastTarget(false);
  view->txtInfoLevelUnlock = caption;
  auto* badge = Panel(f, "New", {1, 1}, {-62, -34}, {104, 50}, palette::Crimson, 25);
  badge->SetRaycastTarget(false);
  Label(badge->gameObject(), "NEW", 28, Color::White(), true);
  view->notifyObj = badge->gameObject();
  auto* button = f->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(frame);
  button->onClick.Add([] { GameControl::Instance()->NotifyButtonClick(); });
  view->btn = button;
}

GameObject* MakeItem(const char* name, Vec2 cardSize, Vec2 previewSize) {
  GameObject* entry = GameObject::Create(name);
  engine::ui::RectOf(entry)->Place(kCentre, {0, 0}, cardSize);
  auto* view = entry->AddComponent<ThemeSettingItemView>();
  Card(entry, view, cardSize, previewSize);
  return entry;
}

// A white border of `width` around a picture of `size`, outside it.
void Border(GameObject* picture, Vec2 size, float width) {
  const float w = size.x + 2 * width, h = size.y + 2 * width;
  const struct {
    Vec2 at, size;
  } bars[] = {{{0, (size.y + width) / 2}, {w, width}},
              {{0, -(size.y + width) / 2}, {w, width}},
              {{-(size.x + width) / 2, 0}, {width, h}},
              {{(size.x + width) / 2, 0}, {width, h}}};
  for (const auto& bar : bars)
    Panel(picture, "Border", kCentre, bar.at, bar.size, Color::White())->SetRaycastTarget(false);
}

// The popups' common back: a shade over the screen that keeps taps away.
GameObject* PopupRoot(GameObject* parent, const std::string& name, float shade = 0.62f) {
  GameObject* root = FillNode(parent, name);
  root->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, shade});
  return root;
}

std::vector<engine::Ref<StarRatingItem>> StarRow(GameObject* parent, float y, float size) {
  std::vector<engine::Ref<StarRatingItem>> stars;
  GameObject* row = Node(parent, "Stars", kTop, {0, y}, {5 * size + 4 * 18, size});
  for (int i = 0; i < 5; ++i) {
    auto* dark = Picture(row, "Star" + std::to_string(i + 1), kCentre, {(i - 2) * (size + 18), 0},
                         {size, size}, StarSprite(int(size)), palette::StarOff);
    dark->SetRaycastTarget(true);
    auto* lit = Picture(dark->gameObject(), "Lit", kCentre, {0, 0}, {size, size},
                        StarSprite(int(size)), palette::StarOn);
    auto* item = dark->gameObject()->AddComponent<StarRatingItem>();
    item->starActive = lit->gameObject();
    auto* button = dark->gameObject()->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(dark);
    button->onClick.Add(Call(item, &StarRatingItem::PressOnStar));
    stars.emplace_back(item);
  }
  return stars;
}

// The popups' card: cream, rounded, with a headline.
GameObject* PopupCard(GameObject* root, Vec2 size, const std::string& title,
                      const std::string& subtitle) {
  auto* card = Panel(root, "Card", kCentre, {0, 0}, size, palette::Card, 60);
  GameObject* c = card->gameObject();
  LabelAt(c, "Title", kTop, {0, -110}, {size.x - 80, 90}, title, 64, palette::Jade, true,
          TextAlign::Center);
  auto* sub = Node(c, "Subtitle", kTop, {0, -175}, {size.x - 120, 110}, {0.5f, 1})
                  ->AddComponent<engine::ui::Text>();
  sub->SetText(subtitle);
  sub->SetFontSize(38);
  sub->SetColor(kSoftInk);
  sub->SetWrap(true);
  sub->SetAlignment(TextAlign::Top);
  sub->SetRaycastTarget(false);
  return c;
}

engine::ui::ParticleSystem* Effect(GameObject* parent, const std::string& name, int count,
                                   std::shared_ptr<engine::Sprite> sprite,
                                   std::vector<Color> colors, uint64_t seed) {
  auto* fx =
      Node(parent, name, kCentre, {0, 0}, {10, 10})->AddComponent<engine::ui::ParticleSystem>();
  fx->sprite = std::move(sprite);
  fx->burstCount = count;
  fx->colors = std::move(colors);
  fx->seed = seed;
  return fx;
}

}  // namespace

engine::ui::Button* RoundIconButton(GameObject* parent, const std::string& name, Vec2 anchor,
                                    Vec2 position, float size, std::shared_ptr<engine::Sprite> icon,
                                    Color color, std::function<void()> onClick) {
  auto* disc = Panel(parent, name, anchor, position, {size, size}, color, int(size / 2));
  Picture(disc->gameObject(), "Icon", kCentre, {0, 0}, {size * 0.55f, size * 0.55f},
          std::move(icon), Color::White());
  auto* button = disc->gameObject()->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(disc);
  button->onClick.Add(std::move(onClick));
  button->onClick.Add([] { GameControl::Instance()->NotifyButtonClick(); });
  return button;
}

engine::GameObject* MakeTileSetItem() {
  return MakeItem("TileSetItem", {380, 420}, {340, 340});
}

engine::GameObject* MakeBackgroundItem() {
  // The preview is a portrait picture of the whole screen.
  GameObject* entry = GameObject::Create("BackgroundItem");
  engine::ui::RectOf(entry)->Place(kCentre, {0, 0}, {400, 780});
  auto* view = entry->AddComponent<ThemeSettingItemView>();
  GameObject* holder = Node(entry, "Holder", kCentre, {0, 0}, {360, 630});
  Card(holder, view, {360, 630}, {328, 583});
  return entry;
}

Setting* BuildSettingScreen(GameObject* parent, GameObject* settingBtn) {
  GameObject* root = FillNode(parent, "SettingScreen");
  root->AddComponent<engine::ui::Image>()->SetColor(kScreenShade);
  auto* s = root->AddComponent<Setting>();
  s->settingBtn = settingBtn;
  GameObject* panels[] = {Panel0(root, s), Panel1(root, s), Panel2(root), Panel3(root)};
  s->vsSetting = root->AddComponent<engine::ui::VisualStateSwitcher>();
  for (int state = 0; state < 4; ++state) {
    auto& vs = s->vsSetting->AddState(std::to_string(state));
    for (int i = 0; i < 4; ++i) vs.Set(panels[i], VisualProperty::Active, i == state);
  }
  s->vsSetting->SetState(0);
  return s;
}

RewardPopup* BuildRewardPopup(GameObject* parent) {
  GameObject* root = PopupRoot(parent, "RewardPopup", 0.9f);
  auto* popup = root->AddComponent<RewardPopup>();

  GameObject* top = Node(root, "Top", kCentre, {0, 60}, {1080, 1500});
  popup->groupTop = top->AddComponent<engine::ui::FadingGroup>();
  popup->groupTop->SetBlocksRaycasts(false);
  Picture(top, "Rays", kCentre, {0, -40}, {1300, 1300}, settings_art::RaysSprite(512),
          {1, 0.86f, 0.45f, 0.55f});
  Picture(top, "Glow", kCentre, {0, -40}, {900, 900}, settings_art::GlowSprite(256),
          {1, 0.95f, 0.7f, 0.8f});
  auto* ribbon = Panel(top, "Ribbon", kTop, {0, -90}, {900, 150}, palette::Crimson, 75);
  popup->txtUnlockInfo = LabelAt(ribbon->gameObject(), "Headline", kCentre, {0, 0}, {860, 100},
                                 "Unlock new title", 58, Color::White(), true, TextAlign::Center);

  // A background shows as a phone-shaped portrait in a white border, a
  // tile set as a square on a white card.
  GameObject* bg = Node(top, "GroupBg", kCentre, {0, -60}, {470, 820});
  popup->imgIconBg = Picture(bg, "Preview", kCentre, {0, 0}, {430, 764}, nullptr, Color::White());
  Border(popup->imgIconBg->gameObject(), {430, 764}, 20);
  popup->groupBg = bg;
  GameObject* title = Node(top, "GroupTitle", kCentre, {0, -40}, {620, 620});
  Panel(title, "Frame", kCentre, {0, 0}, {620, 620}, Color::White(), 60)->SetRaycastTarget(false);
  popup->imgTileSet =
      Picture(title, "Preview", kCentre, {0, 0}, {560, 560}, nullptr, Color::White());
  popup->groupTitle = title;
  for (auto [group, y] : {std::pair{bg, -470.0f}, std::pair{title, -370.0f}})
    LabelAt(group, "Where", kCentre, {0, y}, {900, 60}, "Yours to pick in Setting, Theme", 40,
            {1, 0.93f, 0.75f, 1}, true, TextAlign::Center);

  // The reward effect: sparkles and confetti bursting from the preview.
  auto* effects = Node(root, "Effects", kCentre, {0, 40}, {10, 10});
  auto* listener = root->AddComponent<Norvix::QEL::EffectListener>();
  auto* sparkles = Effect(effects, "Sparkles", 46, settings_art::SparkleSprite(96),
                          {palette::StarOn, Color::White(), {1, 0.93f, 0.6f, 1}}, 7);
  sparkles->speed = {500, 1500};
  sparkles->size = {40, 110};
  sparkles->lifetime = {0.9f, 1.6f};
  sparkles->gravity = -500;
  sparkles->drag = 1.6f;
  auto* confetti =
      Effect(effects, "Confetti", 60, RoundedSprite(24, 40, 6),
             {palette::Crimson, palette::Jade, palette::Amber, kSky, palette::StarOn}, 11);
  confetti->speed = {700, 1700};
  confetti->size = {26, 48};
  confetti->lifetime = {1.2f, 2.0f};
  confetti->gravity = -1400;
  confetti->drag = 1.1f;
  confetti->endSize = 0.8f;
  confetti->spin = {-540, 540};
  listener->listFxRewardPopup = {sparkles, confetti};

  popup->txtTap = LabelAt(root, "TapHint", kBottom, {0, 200}, {900, 70}, "Tap to continue", 44,
                          Color::White(), true, TextAlign::Center);
  auto* closeGo = FillNode(root, "Close");
  auto* closeImg = closeGo->AddComponent<engine::ui::Image>();
  closeImg->SetColor(Color::Clear());
  auto* close = closeGo->AddComponent<engine::ui::Button>();
  close->SetTargetGraphic(closeImg);
  popup->btnClose = close;
  return popup;
}

RatingPopup* BuildRatingPopup(GameObject* parent) {
  GameObject* root = PopupRoot(parent, "RatingPopup");
  auto* popup = root->AddComponent<RatingPopup>();
  GameObject* c = PopupCard(root, {900, 900}, "Enjoying the game?",
                            "Rate us and a new background is yours to keep");
  popup->listStarItem = StarRow(c, -380, 130);
  TextButton(c, "Rate", kBottom, {0, 250}, {560, 140}, palette::Jade,
             Call(popup, &RatingPopup::RateNow), 54);
  TextButton(c, "Later", kBottom, {0, 100}, {560, 110}, {0.55f, 0.55f, 0.52f, 1},
             Call(popup, &RatingPopup::Later), 44);
  return popup;
}

StarRatingPopup* BuildStarRatingPopup(GameObject* parent) {
  GameObject* root = PopupRoot(parent, "StarRatingPopup");
  auto* popup = root->AddComponent<StarRatingPopup>();
  GameObject* c = PopupCard(root, {900, 560}, "How do you like it?", "Tap a star to rate the game");
  popup->listStarItem = StarRow(c, -370, 130);
  return popup;
}

}  // namespace settings_ui
