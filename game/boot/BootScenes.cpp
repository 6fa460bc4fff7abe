#include "game/boot/BootScenes.h"

#include "engine/core/Scene.h"
#include "game/content/Resource2Config.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/boot/GameFlowManager.h"
#include "game/boot/ShowLogo.h"
#include "game/play/UiKit.h"

namespace boot {
namespace {

using engine::Color;
using engine::GameObject;
using namespace play_ui;

// A few ivory tiles stacked as a small pyramid: the game's emblem on the
// loading screen, drawn from the UI kit so it needs no content.
void TileEmblem(GameObject* parent) {
  auto* emblem = Node(parent, "Emblem", {0.5f, 0.5f}, {0, 260}, {600, 420});
  struct Tile {
    float x, y;
  };
  const Tile tiles[] = {{-180, -110}, {0, -110}, {180, -110}, {-90, 40}, {90, 40}, {0, 190}};
  for (const Tile& t : tiles) {
    Panel(emblem, "Shadow", {0.5f, 0.5f}, {t.x + 14, t.y - 16}, {160, 200},
          Color{0.02f, 0.18f, 0.14f, 0.55f}, 26);
    Panel(emblem, "Side", {0.5f, 0.5f}, {t.x + 7, t.y - 8}, {160, 200},
          Color{0.07f, 0.36f, 0.29f, 1}, 26);
    auto* face = Panel(emblem, "Tile", {0.5f, 0.5f}, {t.x, t.y}, {160, 200}, palette::Card, 26);
    Panel(face->gameObject(), "Dot", {0.5f, 0.5f}, {0, 0}, {56, 56}, palette::Crimson, 28);
  }
}

}  // namespace

LoadingScreen BuildLoadingScreen(GameObject* root) {
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  canvas->SetSortingOrder(100);  // over the scenes loaded beneath it
  auto* screen = FillNode(root, "Screen");
  screen->AddComponent<engine::ui::Image>()->SetColor(Color{0.05f, 0.16f, 0.13f, 1});
  Panel(screen, "Glow", {0.5f, 0.5f}, {0, 260}, {980, 980}, Color{0.10f, 0.30f, 0.24f, 0.6f}, 490);
  TileEmblem(screen);
  LabelAt(screen, "Title", {0.5f, 0.5f}, {0, -120}, {1000, 130}, "Norvix Mahjong", 96,
          Color::White(), true, engine::ui::TextAlign::Center);
  LabelAt(screen, "Tagline", {0.5f, 0.5f}, {0, -220}, {1000, 70},
          "Match the tiles, clear the board", 40, Color{0.75f, 0.90f, 0.84f, 1}, false,
          engine::ui::TextAlign::Center);
  LoadingScreen out;
  Panel(screen, "Track", {0.5f, 0}, {0, 300}, {760, 26}, Color{0, 0, 0, 0.35f}, 13);
  out.bar = Panel(screen, "Bar", {0.5f, 0}, {0, 300}, {760, 26}, palette::Amber, 13);
  out.bar->SetType(engine::ui::Image::Type::Filled);
  out.bar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
  out.bar->SetFillAmount(0);
  out.label = LabelAt(screen, "txtLoading", {0.5f, 0}, {0, 380}, {800, 80}, "Loading 0%", 48,
                      Color::White(), false, engine::ui::TextAlign::Center);
  return out;
}

namespace {

void BuildLoading(engine::Scene) {
  Resource2Config::EnsureConfigured();
  auto* root = GameObject::Create("Loading");
  const LoadingScreen screen = BuildLoadingScreen(root);
  auto* flow = root->AddComponent<GameFlowManager>();
  flow->loadingObject = root;
  flow->progressBar = screen.bar;
  flow->txtLoading = screen.label;
}

}  // namespace

void RegisterBootScenes() {
  engine::SceneManager::RegisterScene(kIntroScene, BuildIntro);
  engine::SceneManager::RegisterScene(kLoadingScene, BuildLoading);
}

}  // namespace boot
