#include "game/services/InHouseAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/play/UiKit.h"
#include "game/util/Async.h"

using engine::Color;
using engine::GameObject;
using namespace play_ui;

namespace {
void LaterInFrame(std::function<void()> event) {
  if (event) gc::Async::Call(std::move(event), 0);
}

GameObject* AdCanvas(const std::string& name, int order) {
  auto* root = GameObject::Create(name);
  engine::DontDestroyOnLoad(root);
  root->AddComponent<engine::ui::Canvas>()->SetSortingOrder(order);
  return root;
}

constexpr Color kNight{0.05f, 0.16f, 0.13f, 1};
constexpr Color kMint{0.75f, 0.90f, 0.84f, 1};
}  // namespace

InHouseAdProvider::~InHouseAdProvider() {
  if (auto* c = card_.get()) engine::Destroy(c);
  if (auto* b = banner_.get()) engine::Destroy(b);
}

void InHouseAdProvider::Initialize() {
  LaterInFrame(events.initialized);
}

// Our own card is always at hand: a load answers at once (next frame).
void InHouseAdProvider::LoadInterstitial(const std::string&) {
  ready_ = true;
  LaterInFrame(events.interstitialLoaded);
}

void InHouseAdProvider::ShowInterstitial(const std::string&) {
  if (!ready_ || card_) {
    if (auto failed = events.interstitialDisplayFailed)
      LaterInFrame([failed] { failed("No ad ready"); });
    return;
  }
  ready_ = false;
  auto* root = AdCanvas("InHouseInterstitial", InHouseAdProvider::kCanvasOrder + 1);
  auto* screen = FillNode(root, "Screen");
  // Taps on the screen behind the card go nowhere.
  screen->AddComponent<engine::ui::Image>()->SetColor(palette::Dim);
  auto* card = Panel(screen, "Card", {0.5f, 0.5f}, {0, 0}, {900, 1380}, kNight, 48)->gameObject();
  auto* badge = Panel(card, "Badge", {0, 1}, {110, -70}, {110, 60}, palette::Amber, 16);
  Label(badge->gameObject(), "Ad", 34, Color::White(), true);
  auto* art =
      Panel(card, "Art", {0.5f, 1}, {0, -420}, {760, 520}, Color{0.10f, 0.30f, 0.24f, 1}, 36);
  const float xs[] = {-220, 0, 220};
  for (float x : xs) {
    auto* tile =
        Panel(art->gameObject(), "Tile", {0.5f, 0.5f}, {x, 0}, {170, 220}, palette::Card, 24);
    Panel(tile->gameObject(), "Dot", {0.5f, 0.5f}, {0, 0}, {64, 64}, palette::Crimson, 32);
  }
  LabelAt(card, "Title", {0.5f, 0.5f}, {0, -60}, {820, 110}, "Norvix Mahjong Deluxe", 58,
          Color::White(), true, engine::ui::TextAlign::Center);
  LabelAt(card, "Line1", {0.5f, 0.5f}, {0, -170}, {820, 60}, "New layouts every week,", 42, kMint,
          false, engine::ui::TextAlign::Center);
  LabelAt(card, "Line2", {0.5f, 0.5f}, {0, -230}, {820, 60}, "from the makers of this game.", 42,
          kMint, false, engine::ui::TextAlign::Center);
  TextButton(
      card, "Learn more", {0.5f, 0}, {0, 170}, {560, 130}, palette::Amber,
      [click = events.interstitialClicked] {
        if (click) click();
      },
      48);
  auto* close = TextButton(
      card, "Close", {1, 1}, {-120, -70}, {190, 80}, Color{0, 0, 0, 0.45f},
      [this] { CloseInterstitial(); }, 34);
  // The close button appears only after the delay.
  close->gameObject()->SetActive(false);
  engine::Ref<GameObject> closeRef(close->gameObject());
  gc::Async::Call(
      [closeRef] {
        if (auto* go = closeRef.get()) go->SetActive(true);
      },
      kCloseDelay);
  card_ = root;
  LaterInFrame(events.interstitialDisplayed);
}

void InHouseAdProvider::CloseInterstitial() {
  auto* card = card_.get();
  if (!card) return;
  engine::Destroy(card);
  card_.reset();
  LaterInFrame(events.interstitialHidden);
}

void InHouseAdProvider::CreateBanner(const std::string&) {
  if (!banner_) {
    auto* root = AdCanvas("InHouseBanner", InHouseAdProvider::kCanvasOrder);
    // Opaque black behind the banner, at the bottom centre.
    auto* strip =
        Panel(root, "Banner", {0.5f, 0}, {0, 0}, {1080, 168}, Color{0, 0, 0, 1}, 0, {0.5f, 0});
    auto* inner =
        Panel(strip->gameObject(), "Inner", {0.5f, 0.5f}, {0, 0}, {1040, 136}, kNight, 20);
    auto* icon =
        Panel(inner->gameObject(), "Icon", {0, 0.5f}, {80, 0}, {84, 108}, palette::Card, 14);
    Panel(icon->gameObject(), "Dot", {0.5f, 0.5f}, {0, 0}, {36, 36}, palette::Crimson, 18);
    LabelAt(inner->gameObject(), "Title", {0, 0.5f}, {470, 22}, {680, 56}, "Norvix Mahjong Deluxe",
            40, Color::White(), true, engine::ui::TextAlign::Left);
    LabelAt(inner->gameObject(), "Line", {0, 0.5f}, {470, -28}, {680, 46}, "New layouts every week",
            32, kMint, false, engine::ui::TextAlign::Left);
    auto* badge =
        Panel(inner->gameObject(), "Get", {1, 0.5f}, {-110, 0}, {170, 76}, palette::Amber, 20);
    Label(badge->gameObject(), "Get", 36, Color::White(), true);
    root->SetActive(false);
    banner_ = root;
  }
  LaterInFrame(events.bannerLoaded);
}

void InHouseAdProvider::ShowBanner(const std::string&) {
  if (auto* b = banner_.get()) b->SetActive(true);
}

void InHouseAdProvider::HideBanner(const std::string&) {
  if (auto* b = banner_.get()) b->SetActive(false);
}

bool InHouseAdProvider::bannerVisible() const {
  auto* b = banner_.get();
  return b && b->activeSelf();
}
