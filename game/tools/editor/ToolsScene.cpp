#include "game/tools/editor/ToolsScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/MediaRuntime.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/ScriptDriver.h"
#include "game/menus/SampleScene.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/services/Analytics.h"
#include "game/tools/editor/EditorBoard.h"
#include "game/tools/editor/EditorPanels.h"
#include "game/tools/editor/ToolControl.h"
#include "game/tools/generator/RandomData.h"
#include "game/tools/importers/ExportData.h"
#include "game/tools/importers/Reader.h"
#include "game/tools/minimap/CaptureAndSave.h"

namespace tools_scene {
namespace {

const engine::Color kBackdrop{0.11f, 0.20f, 0.24f, 1};

void Build(engine::Scene) {
  // Opened straight from the command line there was no boot: the play test
  // needs the chapters, the look and the built-in packs that it would give.
  game_scene::EnsureChapters();
  game_scene::EnsureCustomisation();
  Norvix::QEL::GameController::Instance()->RequestInitAssetBunlde(true);
  if (engine::Display* d = engine::Display::Get()) d->SetClearColor(kBackdrop);
  auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  cam->SetBackgroundColor(kBackdrop);
  cam->SetOrthographicSize(4.5f * EditorBoard::kZoomUnits);

  auto* tool = engine::GameObject::Create("ToolControl")->AddComponent<ToolControl>();
  tool->camera = cam;
  tool->cameraUnits = EditorBoard::kZoomUnits;

  auto* boardGo = engine::GameObject::Create("Board");
  auto* board = boardGo->AddComponent<EditorBoard>();
  board->tool = tool;
  board->cam = cam;
  board->cardParent = engine::GameObject::Create("cardParent", boardGo);

  // The level-production commands; the panel gives them their folder.
  const std::filesystem::path folder = engine::platform::StreamingAssetsPath();
  auto* tools = engine::GameObject::Create("Level production");
  auto* generator = tools->AddComponent<RandomData>();
  generator->tableFile = folder / "level.txt";
  generator->outFolder = folder / "RandomData";
  auto* reader = tools->AddComponent<Reader>();
  reader->baseFolder = folder;
  auto* exports = tools->AddComponent<ExportData>();
  exports->baseFolder = folder;
  auto* capture = tools->AddComponent<CaptureAndSave>();
  capture->projectFolder = folder;
  capture->board = board;
  capture->cam = cam;
  // The pictures fill the whole (picture-sized) display, without panels.
  engine::Ref<CaptureAndSave> capturing(capture);
  board->boardRect = [capturing] {
    const CaptureAndSave* c = capturing.get();
    engine::Display* d = engine::Display::Get();
    if (c && c->running() && d) return PixelRect{0, 0, float(d->width()), float(d->height())};
    return EditorLayout::Current().board;
  };

  auto* panels = engine::GameObject::Create("Panels")->AddComponent<EditorPanels>();
  panels->tool = tool;
  panels->board = board;
  panels->generator = generator;
  panels->reader = reader;
  panels->exports = exports;
  panels->capture = capture;
}

// Scripted driver ---------------------------------------------------------------------

ToolControl* Editor(engine::script::Context& c) {
  ToolControl* t = ToolControl::api;
  if (!t) c.error = "no level editor in the scene";
  return t;
}

EditorBoard* Board(engine::script::Context& c) {
  auto* b = engine::FindObjectOfType<EditorBoard>();
  if (!b) c.error = "no editor board in the scene";
  return b;
}

bool TapAt(engine::script::Context& c, engine::Vec2 p) {
  if (!EditorLayout::Current().board.Contains(p))
    return c.error = "that point is off the board's part of the screen; zoom out", false;
  engine::Input::InjectTap(p);
  c.app.RunFrames(3);
  return true;
}

bool TapGrid(engine::script::Context& c) {
  long x = 0, y = 0;
  if (c.args.size() != 2 || !engine::script::ParseInt(c.args[0], x) ||
      !engine::script::ParseInt(c.args[1], y))
    return c.error = "usage: editor-tap-grid X Y", false;
  EditorBoard* b = Board(c);
  if (!b) return false;
  return TapAt(c, b->CellToScreen({int(x), int(y), b->ClickLayer()}));
}

bool TapSlot(engine::script::Context& c) {
  long x = 0, y = 0, z = 0;
  if (c.args.size() != 3 || !engine::script::ParseInt(c.args[0], x) ||
      !engine::script::ParseInt(c.args[1], y) || !engine::script::ParseInt(c.args[2], z))
    return c.error = "usage: editor-tap-slot X Y LAYER", false;
  EditorBoard* b = Board(c);
  if (!b) return false;
  return TapAt(c, b->CellToScreen({int(x), int(y), int(z)}));
}

// Presses at one cell, moves a frame per cell to the other, lets go there.
bool Drag(engine::script::Context& c) {
  long v[4] = {};
  for (size_t i = 0; i < 4 && c.args.size() == 4; ++i)
    if (!engine::script::ParseInt(c.args[i], v[i]))
      return c.error = "usage: editor-drag X1 Y1 X2 Y2", false;
  if (c.args.size() != 4) return c.error = "usage: editor-drag X1 Y1 X2 Y2", false;
  EditorBoard* b = Board(c);
  if (!b) return false;
  const int layer = b->ClickLayer();
  const int steps = int(std::max(std::abs(v[2] - v[0]), std::abs(v[3] - v[1])));
  using engine::PointerEvent;
  for (int i = 0; i <= steps; ++i) {
    const float f = steps ? float(i) / float(steps) : 0;
    const Vector3Int cell{int(std::lround(float(v[0]) + f * float(v[2] - v[0]))),
                          int(std::lround(float(v[1]) + f * float(v[3] - v[1]))), layer};
    const engine::Vec2 p = b->CellToScreen(cell);
    if (!EditorLayout::Current().board.Contains(p))
      return c.error = "the drag leaves the board's part of the screen", false;
    engine::Input::InjectPointer(
        {i == 0 ? PointerEvent::Type::Down : PointerEvent::Type::Move, p, 0});
    c.app.RunFrames(1);
  }
  engine::Input::InjectPointer(
      {PointerEvent::Type::Up, b->CellToScreen({int(v[2]), int(v[3]), layer}), 0});
  c.app.RunFrames(2);
  return true;
}

bool Press(engine::script::Context& c) {
  if (c.args.size() != 1) return c.error = "usage: editor-press LABEL", false;
  const auto& buttons = EditorPanels::buttons();
  const auto it = buttons.find(c.args[0]);
  if (it == buttons.end()) return c.error = "no button \"" + c.args[0] + "\" on the panels", false;
  engine::Input::InjectTap(it->second);
  c.app.RunFrames(3);
  return true;
}

bool Field(engine::script::Context& c) {
  ToolControl* t = Editor(c);
  auto* panels = engine::FindObjectOfType<EditorPanels>();
  auto* generator = engine::FindObjectOfType<RandomData>();
  if (!t || !panels || !generator) return c.error = "no level editor with its panels", false;
  const char* usage = "usage: editor-field map|save|winrate|folder|seed|attempts|games TEXT";
  if (c.args.size() != 2) return c.error = usage, false;
  const std::string& name = c.args[0];
  std::string* field = name == "map"       ? &t->mapInput
                       : name == "save"    ? &t->saveMapField
                       : name == "winrate" ? &t->winrateInput
                       : name == "folder"  ? &panels->toolsFolder
                       : name == "seed"    ? &panels->seedText
                                           : nullptr;
  int* count = name == "attempts" ? &generator->RetryCount
               : name == "games"  ? &generator->TestCount
                                  : nullptr;
  long n = 0;
  std::string why;
  if (count && !engine::script::ParseIntIn(c.args[1], 1, 1000000, n, why))
    return c.error = name + ": " + why, false;
  if (!field && !count) return c.error = usage, false;
  if (field) *field = c.args[1];
  if (count) *count = int(n);
  c.app.RunFrames(1);
  return true;
}

bool Layer(engine::script::Context& c) {
  ToolControl* t = Editor(c);
  long layer = 0;
  std::string why;
  if (!t) return false;
  if (c.args.size() != 1 ||
      !engine::script::ParseIntIn(c.args[0], 0, ToolControl::MAX_LAYER, layer, why))
    return c.error = "usage: editor-layer N (0 to 11) " + why, false;
  t->SetLayerSlider((float(layer) + 0.5f) / ToolControl::MAX_LAYER);
  c.app.RunFrames(1);
  return true;
}

bool ExpectStatus(engine::script::Context& c) {
  ToolControl* t = Editor(c);
  if (!t) return false;
  if (c.args.size() != 1) return c.error = "usage: expect-editor-status TEXT", false;
  if (t->status.find(c.args[0]) == std::string::npos)
    return c.error = "the status line is \"" + t->status + "\"", false;
  return true;
}

bool ExpectMessage(engine::script::Context& c) {
  ToolControl* t = Editor(c);
  if (!t) return false;
  if (c.args.size() != 1) return c.error = "usage: expect-editor-message TEXT", false;
  if (!t->toolMessage.shown) return c.error = "no message is shown", false;
  if (t->toolMessage.txtMessage.find(c.args[0]) == std::string::npos)
    return c.error = "the message is \"" + t->toolMessage.txtMessage + "\"", false;
  return true;
}

bool ExpectMap(engine::script::Context& c) {
  long id = 0;
  if (c.args.size() != 1 || !engine::script::ParseInt(c.args[0], id))
    return c.error = "usage: expect-editor-map ID", false;
  c.app.RunUntil([id] { return ToolControl::api && ToolControl::api->currentSaveMap == id; }, 120);
  ToolControl* t = Editor(c);
  if (!t) return false;
  if (t->currentSaveMap != id)
    return c.error = "the editor holds map " + std::to_string(t->currentSaveMap), false;
  c.app.RunFrames(2);  // the panels and the board show it from the next frame on
  return true;
}

}  // namespace

HeadlessTools::HeadlessTools(int width, int height)
    : app_(std::make_unique<engine::App>(engine::AppOptions::Headless())) {
  PlayerServices::Instance()->KeepInMemoryOnly(true);
  PlayerPrefs::UseMemoryStore(true);
  Analytics::SetFileOutput(false);
  engine::MediaOptions media;
  media.display.width = width;
  media.display.height = height;
  media.display.software = true;
  media.audio = false;
  display_ = engine::AttachMedia(*app_, media);
  RegisterToolsScene();
  engine::SceneManager::LoadScene("Tools");
  app_->RunFrames(2);
}

HeadlessTools::~HeadlessTools() {
  if (display_) engine::DetachMedia(*app_);
}

void RegisterToolsScene() {
  engine::SceneManager::RegisterScene("Tools", Build);
  engine::script::RegisterCommand("editor-tap-grid", TapGrid);
  engine::script::RegisterCommand("editor-tap-slot", TapSlot);
  engine::script::RegisterCommand("editor-drag", Drag);
  engine::script::RegisterCommand("editor-press", Press);
  engine::script::RegisterCommand("editor-field", Field);
  engine::script::RegisterCommand("editor-layer", Layer);
  engine::script::RegisterCommand("expect-editor-status", ExpectStatus);
  engine::script::RegisterCommand("expect-editor-message", ExpectMessage);
  engine::script::RegisterCommand("expect-editor-map", ExpectMap);
}

}  // namespace tools_scene
