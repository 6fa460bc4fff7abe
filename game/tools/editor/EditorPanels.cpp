#include "game/tools/editor/EditorPanels.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "game/tools/editor/ToolControl.h"
#include "game/tools/generator/RandomData.h"
#include "game/tools/importers/ExportData.h"
#include "game/tools/importers/Reader.h"
#include "game/tools/minimap/CaptureAndSave.h"

namespace {

constexpr int kDrawOrder = 5000;  // over the board and any canvas

thread_local std::map<std::string, engine::Vec2> tButtons;

const ImVec4 kOn{0.85f, 0.55f, 0.15f, 1};  // a mode button while its mode is on
const ImVec4 kFault{1.0f, 0.45f, 0.40f, 1};

ImU32 Rgba(int r, int g, int b, int a) {
  return IM_COL32(r, g, b, a);
}

// The panels' triangles go into the frame being recorded, in their order
// and under their clips, so they are part of the picture the display sends
// (and compares with the last one) rather than drawn beside it.
void RecordPanels(engine::DrawList& list, const ImDrawData& data) {
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  const float width = data.DisplaySize.x * scale.x, height = data.DisplaySize.y * scale.y;
  std::vector<engine::DrawVertex> vertices;
  std::vector<int> indices;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& cmds = *data.CmdLists[n];
    for (const ImDrawCmd& cmd : cmds.CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;  // the panels add none
      const float x0 = std::max(0.0f, (cmd.ClipRect.x - off.x) * scale.x);
      const float y0 = std::max(0.0f, (cmd.ClipRect.y - off.y) * scale.y);
      const float x1 = std::min(width, (cmd.ClipRect.z - off.x) * scale.x);
      const float y1 = std::min(height, (cmd.ClipRect.w - off.y) * scale.y);
      if (x1 <= x0 || y1 <= y0) continue;
      // Only the vertices this command's triangles use, from the lowest.
      const ImDrawIdx* idx = cmds.IdxBuffer.Data + cmd.IdxOffset;
      const auto [lo, hi] = std::minmax_element(idx, idx + cmd.ElemCount);
      const ImDrawVert* from = cmds.VtxBuffer.Data + cmd.VtxOffset + *lo;
      vertices.resize(size_t(*hi - *lo) + 1);
      for (size_t i = 0; i < vertices.size(); ++i) {
        const ImDrawVert& v = from[i];
        vertices[i] = {(v.pos.x - off.x) * scale.x, (v.pos.y - off.y) * scale.y,
                       uint8_t(v.col >> IM_COL32_R_SHIFT), uint8_t(v.col >> IM_COL32_G_SHIFT),
                       uint8_t(v.col >> IM_COL32_B_SHIFT), uint8_t(v.col >> IM_COL32_A_SHIFT),
                       v.uv.x, v.uv.y};
      }
      indices.resize(cmd.ElemCount);
      for (size_t i = 0; i < indices.size(); ++i) indices[i] = int(idx[i]) - int(*lo);
      list.SetClip({int(x0), int(y0), int(x1 - x0), int(y1 - y0), true});
      list.AddTriangles(static_cast<SDL_Texture*>(cmd.GetTexID()), vertices.data(),
                        vertices.size(), indices.data(), indices.size());
    }
  }
  list.SetClip({});
}

// A button that the driver can find by its label.
bool Button(const char* label, ImVec2 size = {0, 0}) {
  const bool pressed = ImGui::Button(label, size);
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  tButtons[label] = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
  return pressed;
}

// A mode button: the panel's grey, tinted while its mode is on.
bool ModeButton(const char* label, bool on, ImVec2 size) {
  if (on) ImGui::PushStyleColor(ImGuiCol_Button, kOn);
  const bool pressed = Button(label, size);
  if (on) ImGui::PopStyleColor();
  return pressed;
}

}  // namespace

// Layout ------------------------------------------------------------------------------

EditorLayout EditorLayout::For(float w, float h) {
  EditorLayout l;
  l.scale = std::clamp(std::min(w, h) / 560.0f, 1.0f, 3.0f);
  const float statusH = std::round(30 * l.scale);
  l.status = {0, h - statusH, w, statusH};
  if (w >= h) {
    const float panelW = std::round(std::min(0.4f * w, 440 * l.scale));
    l.panel = {0, 0, panelW, h - statusH};
    l.board = {panelW, 0, w - panelW, h - statusH};
  } else {
    const float panelH = std::round(0.42f * h);
    l.panel = {0, 0, w, panelH};
    l.board = {0, panelH, w, h - panelH - statusH};
  }
  return l;
}

EditorLayout EditorLayout::Current() {
  engine::Display* d = engine::Display::Get();
  return d ? For(float(d->width()), float(d->height())) : For(1080, 1920);
}

const std::map<std::string, engine::Vec2>& EditorPanels::buttons() {
  return tButtons;
}

// Life --------------------------------------------------------------------------------

void EditorPanels::Awake() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the panels are placed in code every frame
  io.LogFilename = nullptr;
  for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
  const float scale = EditorLayout::Current().scale;
  if (auto font = engine::resources::Find("fonts/DejaVuSans.ttf"))
    io.Fonts->AddFontFromFileTTF(font->string().c_str(), std::round(15 * scale));
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.FrameRounding = 4;
  style.ScaleAllSizes(scale);
  style.Colors[ImGuiCol_WindowBg] = ImVec4(0.10f, 0.13f, 0.15f, 0.96f);
  engine::Display* d = engine::Display::Get();
  if (d && d->renderer()) {
    rendererReady_ = ImGui_ImplSDLRenderer_Init(d->renderer());
    engine::Ref<EditorPanels> self(this);
    pass_ = d->AddPass(kDrawOrder, [self](engine::Display& display) {
      EditorPanels* p = self.get();
      if (!p || !p->rendererReady_) return;
      // The generator's pictures show the board alone, as the level pictures do.
      if (const RandomData* g = p->generator.get(); g && g->capturing()) return;
      ImGui::SetCurrentContext(p->context_);
      if (const ImDrawData* data = ImGui::GetDrawData()) RecordPanels(display.drawList(), *data);
    });
  }
}

void EditorPanels::OnDestroy() {
  if (engine::Display* d = engine::Display::Get(); d && pass_) d->RemovePass(pass_);
  ImGui::SetCurrentContext(context_);
  if (rendererReady_) ImGui_ImplSDLRenderer_Shutdown();
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  tButtons.clear();
}

void EditorPanels::Feed() {
  ImGuiIO& io = ImGui::GetIO();
  engine::Display* d = engine::Display::Get();
  io.DisplaySize = d ? ImVec2(float(d->width()), float(d->height())) : ImVec2(1080, 1920);
  io.DeltaTime = std::max(engine::Time::unscaledDeltaTime(), 1.0f / 240);
  const engine::Vec2 m = engine::Input::mousePosition();
  io.MousePos = {m.x, m.y};
  // A press that began on the scene before (the button that opened the
  // editor) must not end as a click on a panel: wait for a release first.
  const bool held = engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0);
  if (!held) armed_ = true;
  io.MouseDown[0] = held && armed_;
  using K = engine::Key;
  const std::pair<ImGuiKey, K> keys[] = {{ImGuiKey_Backspace, K::Backspace},
                                         {ImGuiKey_Delete, K::Delete},
                                         {ImGuiKey_Enter, K::Return},
                                         {ImGuiKey_LeftArrow, K::Left},
                                         {ImGuiKey_RightArrow, K::Right},
                                         {ImGuiKey_Home, K::Home},
                                         {ImGuiKey_End, K::End},
                                         {ImGuiKey_Tab, K::Tab},
                                         {ImGuiKey_Escape, K::Escape}};
  for (const auto& [imgui, key] : keys) io.KeysDown[imgui] = engine::Input::GetKey(key);
  const SDL_Keymod mod = SDL_GetModState();
  io.KeyCtrl = mod & KMOD_CTRL;
  io.KeyShift = mod & KMOD_SHIFT;
  if (!engine::Input::inputString().empty())
    io.AddInputCharactersUTF8(engine::Input::inputString().c_str());
}

// Ctrl+Z / Ctrl+Y undo and redo, Page Up / Page Down move a layer, read
// from the keyboard itself: the engine's keys carry no letters.
void EditorPanels::Shortcuts() {
  ToolControl* t = tool.get();
  if (!t || ImGui::GetIO().WantTextInput) return;
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  const bool ctrl = SDL_GetModState() & KMOD_CTRL;
  const SDL_Scancode codes[] = {SDL_SCANCODE_Z, SDL_SCANCODE_Y, SDL_SCANCODE_PAGEUP,
                                SDL_SCANCODE_PAGEDOWN};
  bool pressed[4];
  for (int i = 0; i < 4; ++i) {
    const bool down = state && state[codes[i]];
    pressed[i] = down && !keys_[i];
    keys_[i] = down;
  }
  if (ctrl && pressed[0]) t->Undo();
  if (ctrl && pressed[1]) t->Redo();
  const int layer = t->currentLayer == ToolControl::MAX_LAYER ? -1 : t->currentLayer;
  if (pressed[2])
    t->SetLayerSlider((float(std::min(layer + 1, 10)) + 0.5f) / ToolControl::MAX_LAYER);
  if (pressed[3] && layer > 0)
    t->SetLayerSlider((float(layer - 1) + 0.5f) / ToolControl::MAX_LAYER);
}

void EditorPanels::LateUpdate() {
  ToolControl* t = tool.get();
  if (!context_ || !t) return;
  ImGui::SetCurrentContext(context_);
  Feed();
  if (rendererReady_) ImGui_ImplSDLRenderer_NewFrame();
  ImGui::NewFrame();
  if (CaptureAndSave* c = capture.get(); c && c->running()) {
    ImGui::Render();  // the pictures show the board alone
    return;
  }
  const EditorLayout layout = EditorLayout::Current();
  Shortcuts();
  DrawGrid(layout);
  DrawPanel(layout);
  DrawStatus(layout);
  DrawPopup(layout);
  ImGui::Render();
}

// Panels ------------------------------------------------------------------------------

void EditorPanels::DrawPanel(const EditorLayout& l) {
  ToolControl& t = *tool.get();
  ImGui::SetNextWindowPos({l.panel.x, l.panel.y});
  ImGui::SetNextWindowSize({l.panel.w, l.panel.h});
  ImGui::Begin("Level editor", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  const float w = ImGui::GetContentRegionAvail().x;
  const float gap = ImGui::GetStyle().ItemSpacing.x;
  const ImVec2 third{(w - 2 * gap) / 3, 0};

  ImGui::PushItemWidth(third.x * 0.62f);
  ImGui::InputText("map", &t.mapInput, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (Button("Load", {(third.x - gap) / 2, 0})) t.LoadMap();
  ImGui::SameLine();
  if (Button("Next", {(third.x - gap) / 2, 0})) t.LoadNext();
  ImGui::SameLine();
  ImGui::TextUnformatted(
      t.currentSaveMap < 0
          ? "nothing loaded"
          : ("map " + std::to_string(t.currentSaveMap) + (t.dirty ? " (edited)" : "")).c_str());
  ImGui::InputText("save as", &t.saveMapField, ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (Button("Save", third)) t.SaveMap();
  ImGui::SameLine();
  ImGui::PushItemWidth(third.x * 0.5f);
  ImGui::InputText("win %", &t.winrateInput, ImGuiInputTextFlags_CharsDecimal);
  ImGui::PopItemWidth();
  ImGui::PopItemWidth();

  ImGui::Separator();
  // The commands in as many columns as their longest label allows.
  struct Command {
    const char* label;
    void (ToolControl::*run)();
    const bool* mode;  // tinted while on, or null
    bool enabled = true;
  };
  const Command commands[] = {
      {"Add", &ToolControl::SetAdd, &t.isAdding},
      {"Remove", &ToolControl::Delete, &t.isDelete},
      {"Undo", nullptr, nullptr, t.canUndo()},
      {"Redo", nullptr, nullptr, t.canRedo()},
      {"Mirror X", &ToolControl::FlipX, nullptr},
      {"Mirror Y", &ToolControl::FlipY, nullptr},
      {"New faces", &ToolControl::ReloadMap, nullptr},
      {"Play test", &ToolControl::Play, nullptr},
      {"New", &ToolControl::newScene, nullptr},
      {"Export table", &ToolControl::ExportExcell, nullptr},
      {"Import table", &ToolControl::reimport, nullptr},
      {"Auto player", &ToolControl::LoadAI, nullptr},
  };
  float widest = 0;
  for (const Command& c : commands) widest = std::max(widest, ImGui::CalcTextSize(c.label).x);
  widest += 2 * ImGui::GetStyle().FramePadding.x;
  const int columns = std::clamp(int((w + gap) / (widest + gap)), 1, 4);
  const ImVec2 cellSize{(w - float(columns - 1) * gap) / float(columns), 0};
  for (size_t i = 0; i < std::size(commands); ++i) {
    const Command& c = commands[i];
    if (i % size_t(columns) != 0) ImGui::SameLine();
    ImGui::BeginDisabled(!c.enabled);
    const bool pressed =
        c.mode ? ModeButton(c.label, *c.mode, cellSize) : Button(c.label, cellSize);
    ImGui::EndDisabled();
    if (!pressed) continue;
    if (c.run)
      (t.*c.run)();
    else if (c.label == std::string("Undo"))
      t.Undo();
    else
      t.Redo();
  }

  ImGui::Separator();
  ImGui::PushItemWidth(w * 0.62f);
  float layer = t.sliderLayer;
  if (ImGui::SliderFloat("##layer", &layer, 0, 1, t.txtLayer.c_str())) t.SetLayerSlider(layer);
  ImGui::SameLine();
  ImGui::TextUnformatted(t.currentLayer == ToolControl::MAX_LAYER ? "all layers" : "layer");
  float zoom = t.sliderCamera;
  if (ImGui::SliderFloat("zoom", &zoom, 0, 1, "")) t.OnCameraChanged(zoom);
  float step = t.sliderStep;
  if (ImGui::SliderFloat("##step", &step, 0, 1, t.txtStepView.c_str())) t.OnStepChanged(step);
  ImGui::SameLine();
  ImGui::TextUnformatted("preview");
  float alpha = t.sliderAlpha;
  if (ImGui::SliderFloat("other layers", &alpha, 0, 1, "%.2f")) t.OnAlphachanged(alpha);
  ImGui::PopItemWidth();
  bool marks = t.showError;
  if (ImGui::Checkbox("Mark unsupported tiles", &marks)) {
    t.showError = marks;
    t.RefreshView();
  }
  ImGui::Separator();
  DrawTools();
  DrawSteps();
  ImGui::End();
}

void EditorPanels::DrawTools() {
  RandomData* g = generator.get();
  if (!g) return;
  const bool open = ImGui::CollapsingHeader("Level production");
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  tButtons["Level production"] = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};  // the driver opens it
  if (!open) return;
  const float w = ImGui::GetContentRegionAvail().x;
  const float gap = ImGui::GetStyle().ItemSpacing.x;
  const ImVec2 half{(w - gap) / 2, 0};
  if (toolsFolder.empty()) toolsFolder = g->tableFile.parent_path().string();
  ImGui::PushItemWidth(w * 0.62f);
  ImGui::InputText("folder", &toolsFolder);
  ImGui::InputText("seed", &seedText, ImGuiInputTextFlags_CharsDecimal);
  ImGui::InputInt("attempts", &g->RetryCount);
  ImGui::InputInt("test games", &g->TestCount);
  g->RetryCount = std::max(g->RetryCount, 1);
  g->TestCount = std::max(g->TestCount, 1);
  ImGui::PopItemWidth();
  // Everything the commands read and write lies in the folder given here:
  // level.txt and RandomData/, otherGameData1-3/, Convertdata/, Data.txt,
  // MiniMap/.
  const std::filesystem::path folder = toolsFolder;
  ImGui::BeginDisabled(g->running());
  if (Button("Generate", half)) {
    g->tableFile = folder / "level.txt";
    g->outFolder = folder / "RandomData";
    g->seed = std::strtoull(seedText.c_str(), nullptr, 10);
    g->OnRandomData_Click();
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  Reader* r = reader.get();
  ImGui::BeginDisabled(!r || r->running());
  if (Button("Import grids", half) && r) {
    r->baseFolder = folder;
    r->ConverData();
  }
  ImGui::EndDisabled();
  if (Button("Re-sort chapters", half) && r) r->SortMap();
  ImGui::SameLine();
  CaptureAndSave* c = capture.get();
  if (Button("Capture pictures", half) && c) {
    c->projectFolder = folder;
    c->Capture();
  }
  ExportData* e = exports.get();
  if (Button("Export win rates", half) && e) {
    e->baseFolder = folder;
    e->Export();
  }
  ImGui::SameLine();
  if (Button("Import win rates", half) && e) {
    e->baseFolder = folder;
    e->SetWinrate();
  }
  if (!g->txtCurRandomMap.empty()) {
    ImGui::ProgressBar(g->imgProgress, {w, 0}, g->txtCurRandomMap.c_str());
    ImGui::TextUnformatted(g->winPercent.c_str());
  }
  if (e && !e->problem.empty()) ImGui::TextColored(kFault, "%s", e->problem.c_str());
}

void EditorPanels::DrawSteps() {
  ToolControl& t = *tool.get();
  ImGui::TextUnformatted(!t.broad             ? "Steps: none while the tile count is odd"
                         : t.stepRows.empty() ? "Steps: one; the last step takes what is left"
                                              : "Steps (the last one takes what is left)");
  ImGui::BeginChild("steps", {0, 0}, false);
  ImGui::PushItemWidth(-1);
  for (size_t i = 0; i < t.stepRows.size(); ++i) {
    ImGui::PushID(int(i));
    float v = i < ToolControl::listPrecents.size() ? float(ToolControl::listPrecents[i]) / 100 : 1;
    // The row is the slider's format: its percent sign must be doubled.
    std::string row;
    for (char ch : t.stepRows[i]) row += ch == '%' ? std::string("%%") : std::string(1, ch);
    if (ImGui::SliderFloat("##pct", &v, 0, 1, row.c_str()))
      t.OnSliderChangedValue(int(i), int(std::trunc(v * 100)));
    ImGui::PopID();
  }
  ImGui::PopItemWidth();
  ImGui::EndChild();
}

void EditorPanels::DrawStatus(const EditorLayout& l) {
  ToolControl& t = *tool.get();
  ImGui::SetNextWindowPos({l.status.x, l.status.y});
  ImGui::SetNextWindowSize({l.status.w, l.status.h});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {8 * l.scale, 4 * l.scale});
  ImGui::Begin("Status", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollbar);
  const bool fault = t.status.find("no faults") == std::string::npos;
  ImGui::PushStyleColor(ImGuiCol_Text, fault ? kFault : ImVec4(0.75f, 0.95f, 0.80f, 1));
  ImGui::TextUnformatted(t.status.c_str());
  ImGui::PopStyleColor();
  ImGui::End();
  ImGui::PopStyleVar();
}

void EditorPanels::DrawPopup(const EditorLayout& l) {
  ToolControl& t = *tool.get();
  if (!t.toolMessage.shown) return;
  const ImVec2 size{std::min(l.board.w, l.board.h) * 0.8f, 0};
  ImGui::SetNextWindowPos({l.board.x + 0.5f * l.board.w, l.board.y + 0.35f * l.board.h},
                          ImGuiCond_Always, {0.5f, 0.5f});
  ImGui::SetNextWindowSize(size);
  ImGui::SetNextWindowFocus();
  ImGui::Begin("Message", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::PushTextWrapPos(0);
  ImGui::TextUnformatted(t.toolMessage.txtMessage.c_str());
  ImGui::PopTextWrapPos();
  ImGui::Separator();
  const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
  if (Button("OK", {half, 0})) t.toolMessage.OnOk_Click();
  ImGui::SameLine();
  if (Button("Cancel", {half, 0})) t.toolMessage.OnCancel_Click();
  ImGui::End();
}

// The grid of the layer a click adds to, the tile a click would add, and a
// ring round every unsupported tile, all in the board's rectangle.
void EditorPanels::DrawGrid(const EditorLayout& l) {
  ToolControl& t = *tool.get();
  EditorBoard* b = board.get();
  if (!b) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  draw->PushClipRect({l.board.x, l.board.y}, {l.board.x + l.board.w, l.board.y + l.board.h});
  const int layer = b->ClickLayer();
  const float ppu = b->PixelsPerUnit();
  // A half-tile unit on screen, each way.
  const float cellW = ppu / b->asset.offset.x, cellH = ppu / b->asset.offset.y;
  const engine::Vec2 origin = b->CellToScreen({0, 0, layer});
  const float left = origin.x - 0.5f * cellW, top = origin.y - 0.5f * cellH;
  const float right = left + cellW * ToolControl::GRID, bottom = top + cellH * ToolControl::GRID;
  for (int i = 0; i <= ToolControl::GRID; ++i) {
    const ImU32 c = i % 2 == 0 ? Rgba(255, 255, 255, 46) : Rgba(255, 255, 255, 18);
    draw->AddLine({left + float(i) * cellW, top}, {left + float(i) * cellW, bottom}, c);
    draw->AddLine({left, top + float(i) * cellH}, {right, top + float(i) * cellH}, c);
  }
  draw->AddRect({left, top}, {right, bottom}, Rgba(255, 255, 255, 90));
  const ImVec2 m = ImGui::GetIO().MousePos;
  if (t.isAdding && l.board.Contains({m.x, m.y}) && !t.toolMessage.shown) {
    const Vector2Int c = b->ScreenToCell({m.x, m.y}, layer);
    if (c.x >= 0 && c.y >= 0 && c.x < ToolControl::GRID && c.y < ToolControl::GRID) {
      const engine::Vec2 p = b->CellToScreen({c.x, c.y, layer});
      draw->AddRect({p.x - 0.5f * ppu, p.y - 0.5f * ppu}, {p.x + 0.5f * ppu, p.y + 0.5f * ppu},
                    Rgba(255, 200, 60, 220), 3, 0, 2 * l.scale);
    }
  }
  draw->PopClipRect();
  // Rings go over the tiles: the foreground list, still clipped to the board.
  ImDrawList* front = ImGui::GetForegroundDrawList();
  front->PushClipRect({l.board.x, l.board.y}, {l.board.x + l.board.w, l.board.y + l.board.h});
  for (const auto& [key, v] : t.cardViews) {
    if (!v.error) continue;
    const engine::Vec2 p = b->CellToScreen(v.pos);
    front->AddRect({p.x - 0.55f * ppu, p.y - 0.68f * ppu}, {p.x + 0.55f * ppu, p.y + 0.68f * ppu},
                   Rgba(255, 40, 40, 255), 4, 0, 3 * l.scale);
  }
  front->PopClipRect();
}
