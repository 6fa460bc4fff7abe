#include "game/menus/SampleScene.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BackgroundManager.h"
#include "game/content/R2_Embedded.h"
#include "game/content/Resource2Config.h"
#include "game/content/ResourceHelper.h"
#include "game/menus/ChapterManager.h"
#include "game/menus/GamePlaySettingPanel.h"
#include "game/menus/KeyboardPlay.h"
#include "game/menus/LevelManager.h"
#include "game/menus/LookCommands.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/menus/MenuCommands.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/PlayCommands.h"
#include "game/menus/PopupManager.h"
#include "game/menus/Setting.h"
#include "game/menus/SettingCommands.h"
#include "game/menus/TutorialSettingManager.h"
#include "game/play/CanvasControl.h"
#include "game/play/GameControl.h"
#include "game/play/PlayScreens.h"
#include "game/play/TopInfo.h"
#include "game/play/UIEnd.h"
#include "game/play/UITutorial.h"
#include "game/play/UiKit.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/GameConfig.h"
#include "game/progress/GameController.h"
#include "game/view/GameViewManager.h"

namespace game_scene {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::VisualProperty;

thread_local int tPendingLevel = 0;

// The screens of the one game scene, for the state switcher's table.
struct Screens {
  GameObject *hud, *bottomBar, *pause, *end, *tutorial;
  GameObject *title, *titleBar, *chapters, *levels, *setting, *gear;
};

// Which screens each state shows, and where the gear panel sits.
void AddScreenStates(engine::ui::VisualStateSwitcher* vs, const Screens& s) {
  using V = MenuViewState;
  struct Row {
    V state;
    std::vector<GameObject*> shown;
    Vec2 gearAt;
  };
  const Row rows[] = {
      {V::ClickToPlay, {s.title}, menu_ui::kGearOnMenus},
      {V::Chapter, {s.titleBar, s.chapters, s.gear}, menu_ui::kGearOnMenus},
      {V::Level, {s.titleBar, s.levels, s.gear}, menu_ui::kGearOnMenus},
      {V::GamePlay, {s.hud, s.bottomBar, s.gear}, menu_ui::kGearInPlay},
      {V::Pause, {s.hud, s.bottomBar, s.pause}, menu_ui::kGearInPlay},
      {V::End, {s.end}, menu_ui::kGearInPlay},
      {V::Settings, {s.titleBar, s.setting}, menu_ui::kGearOnMenus},
      {V::Tutorial, {s.hud, s.tutorial}, menu_ui::kGearInPlay},
  };
  const std::vector<GameObject*> all = {s.hud,      s.bottomBar, s.pause,    s.end,
                                        s.tutorial, s.title,     s.titleBar, s.chapters,
                                        s.levels,   s.setting,   s.gear};
  for (const Row& row : rows) {
    auto& state = vs->AddState(ToString(row.state));
    for (GameObject* go : all)
      state.Set(go, VisualProperty::Active,
                std::find(row.shown.begin(), row.shown.end(), go) != row.shown.end());
    state.Set(s.gear, VisualProperty::AnchoredPosition, row.gearAt);
  }
  // Nothing shows until the start-up picks a screen.
  for (GameObject* go : all) go->SetActive(false);
  s.bottomBar->SetActive(true);  // inside the HUD: shown with it unless a state hides it
}

void Build(engine::Scene) {
  Resource2Config::EnsureConfigured();
  EnsureChapters();
  if (engine::ui::SafeArea::HasNotch())
    Norvix::QEL::GameController::Instance()->RequestSetTypeIphoneX(true);

  // The backdrop is drawn first; the camera must not paint over it.
  if (engine::Display* d = engine::Display::Get()) d->SetClearColor(Color{0.05f, 0.16f, 0.13f, 1});
  auto* camGo = GameObject::Create("Main Camera");
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(9.6f);
  cam->SetClearBackground(false);

  auto* backdrop = GameObject::Create("Background");
  auto* backCanvas = backdrop->AddComponent<engine::ui::Canvas>();
  backCanvas->SetEnabled(false);         // drawn by BackgroundManager's own pass, never hit-tested
  backCanvas->SetWidestKeepingWidth(0);  // the picture covers a landscape window too
  auto* bg = backdrop->AddComponent<BackgroundManager>();
  bg->canvas = backCanvas;
  bg->imgTOP = play_ui::Node(backdrop, "TOP", {0.5f, 1}, {0, 0}, {1080, 1200}, {0.5f, 1})
                   ->AddComponent<engine::ui::Image>();
  bg->imgBOT = play_ui::Node(backdrop, "BOT", {0.5f, 0}, {0, 0}, {1080, 1200}, {0.5f, 0})
                   ->AddComponent<engine::ui::Image>();

  GameViewManager* board = GameViewManager::Create(cam);

  auto* audioGo = GameObject::Create("AudioManager");
  auto* audio = audioGo->AddComponent<AudioManager>();
  audio->bgAudio = GameObject::Create("Music", audioGo)->AddComponent<engine::AudioSource>();
  audio->bgAudio->SetLoop(true);
  audio->SFXAudio = GameObject::Create("Effects", audioGo)->AddComponent<engine::AudioSource>();
  audio->LoadBuiltinClips();

  // The screens, in drawing order: the level's, then the menus' (inside
  // the safe area), then the popups and the customisation tutorial on top.
  // The menu controller is built inactive and woken last, when every
  // screen it switches exists.
  auto* canvasGo = GameObject::Create("Canvas");
  canvasGo->SetActive(false);
  canvasGo->AddComponent<engine::ui::Canvas>();
  auto* menu = canvasGo->AddComponent<MenuCanvasManager>();
  menu->startLevel = tPendingLevel;
  tPendingLevel = 0;

  CanvasControl* hud = play_ui::BuildHud(canvasGo);
  GameObject* pause = play_ui::BuildPauseScreen(canvasGo, hud);
  UIEnd* end = play_ui::BuildEndScreen(canvasGo);
  UITutorial* tutorial = play_ui::BuildTutorialOverlay(canvasGo);

  GameObject* safe = play_ui::FillNode(canvasGo, "SafeArea");
  auto* area = safe->AddComponent<engine::ui::SafeArea>();
  area->SetEnabled(false);  // the menus enable it once they are up
  GameObject* title = menu_ui::BuildTitleScreen(safe, menu);
  ChapterManager* chapters = menu_ui::BuildChapterList(safe);
  LevelManager* levels = menu_ui::BuildLevelList(safe);
  GameObject* setting = menu_ui::BuildSettingsScreen(safe);
  TopInfo* topInfo = menu_ui::BuildTitleBar(safe);
  GamePlaySettingPanel* gear = menu_ui::BuildGearPanel(safe);
  PopupManager* popups = menu_ui::BuildPopups(canvasGo);
  TutorialSettingManager* spotlight = menu_ui::BuildSettingTutorial(canvasGo, gear);
  for (GameObject* group : {title, chapters->gameObject(), levels->gameObject(), setting,
                            topInfo->gameObject(), gear->gameObject()})
    spotlight->canvasGroupSetting.push_back(group->GetComponent<engine::ui::FadingGroup>());
  menu_ui::BuildKeyboardPlay(canvasGo, hud, end, board);
  play_ui::BuildSaveNotice(canvasGo);  // over every screen

  menu->topInfo = topInfo;
  menu->PauseGo = pause;
  menu->uiEnd = end;
  menu->chapters = chapters;
  menu->levels = levels;
  menu->popupManager = popups;
  menu->safeArea = area;
  menu->vsViewState = canvasGo->AddComponent<engine::ui::VisualStateSwitcher>();
  GameObject* bottomBar = engine::ui::RectOf(hud->rectBottom->gameObject())->gameObject();
  AddScreenStates(menu->vsViewState.get(),
                  {hud->gameObject(), bottomBar, pause, end->gameObject(), tutorial->gameObject(),
                   title, topInfo->gameObject(), chapters->gameObject(), levels->gameObject(),
                   setting, gear->gameObject()});
  // The settings screen shows the backdrop as chosen, without the board,
  // and switches music and sound through the gear panel.
  for (int i = 0; i < menu->vsViewState->stateCount(); ++i) {
    engine::ui::VisualState* state = menu->vsViewState->GetState(i);
    state->Set(board->cardParent, VisualProperty::Active,
               state->name() != ToString(MenuViewState::Settings));
  }
  if (auto* screen = setting->GetComponentInChildren<Setting>(true))
    screen->gamePlaySettingPanel = gear;
  canvasGo->SetActive(true);
}

}  // namespace

void RegisterSampleScene() {
  engine::SceneManager::RegisterScene("SampleScene", Build);
  RegisterPlayCommands();
  RegisterLookCommands();
  RegisterMenuCommands();
  RegisterSettingCommands();
}

int FirstLevel() {
  EnsureChapters();
  auto first = GameConfig::Instance()->getGroup(1);
  if (!first && !GameConfig::Instance()->groups.empty())
    first = GameConfig::Instance()->groups.front();
  return first && !first->lstMaps.empty() ? first->lstMaps.front() : 0;
}

bool HasLevel(int mapId) {
  EnsureChapters();
  return GameConfig::Instance()->getGroupWithMapId(mapId) != nullptr;
}

void OpenLevel(int mapId) {
  tPendingLevel = std::max(mapId, 0);
  if (tPendingLevel > 0) GameControl::Instance()->SkipTutorial();
  // Without the boot the built-in packs are what there is: they are ready.
  Norvix::QEL::GameController::Instance()->RequestInitAssetBunlde(true);
  EnsureCustomisation();
  // The chapter pictures, which the boot asks for.
  if (ResourceHelper* content = ResourceHelper::Instance(); !content->previewAssets)
    content->Init(nullptr);
  engine::SceneManager::LoadScene("SampleScene");
}

void StartLevel(int mapId) {
  EnsureChapters();
  if (auto chapter = CurrentChapter::Get(); !chapter || !chapter->Contains(mapId))
    CurrentChapter::Set(GameConfig::Instance()->getGroupWithMapId(mapId));
  GameControl::Instance()->NotifyLoadMap(mapId);
}

// The boot hands the chapter table over; a level opened without the boot
// (development, tools) reads the copy built into the game's packs.
void EnsureChapters() {
  GameConfig* config = GameConfig::Instance();
  if (!config->groups.empty()) return;
  std::string error;
  if (auto text = R2_EmbeddedText("groupconfig", "groupconfig", error))
    config->Init(*text);
  else
    engine::LogError("Error group : no built-in chapter table: " + error);
}

// Like the chapter table: the boot initialises the customisation state; a
// level opened without the boot does so itself, from the catalogue built
// into the game.
void EnsureCustomisation() {
  auto* progress = Norvix::QEL::GameController::Instance();
  bool inited = false;  // the marker count is answered only once the state is
  progress->RequestCheckNewMapAndTitle([&inited](int) { inited = true; });
  if (inited) return;
  ResourceHelper* content = ResourceHelper::Instance();
  if (!content->themeAsset) content->themeAsset = ThemePreviewAsset::LoadBuiltin(true);
  progress->RequestIntModel();
}

}  // namespace game_scene
