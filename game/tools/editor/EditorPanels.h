// The editor's panels, drawn with Dear ImGui over the board: the layout
// fields and commands, the mode buttons, the four sliders, one row per
// step, the message popup, the status line, and the grid under the pointer.
// ImGui is fed from the engine's input, so the scripted driver's taps reach
// the panels as a finger's would.
#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/tools/editor/EditorBoard.h"

class ToolControl;
class RandomData;
class Reader;
class ExportData;
class CaptureAndSave;

// Where the panels and the board go on a display of this size: the panel
// on the left of a wide display, at the top of a tall one; the status line
// along the bottom.
struct EditorLayout {
  PixelRect panel, board, status;
  float scale = 1;  // of the panels' type and spacing
  static EditorLayout For(float width, float height);
  static EditorLayout Current();  // for this thread's display
};

class EditorPanels : public engine::Component {
 public:
  engine::Ref<ToolControl> tool;
  engine::Ref<EditorBoard> board;
  engine::Ref<RandomData> generator;
  engine::Ref<Reader> reader;
  engine::Ref<ExportData> exports;
  engine::Ref<CaptureAndSave> capture;
  // Fields of the level-production section: the folder its commands read
  // and write, and the generator's seed.
  std::string toolsFolder;
  std::string seedText = "1";

  // Centres of the buttons drawn in the last frame, by label (the driver).
  static const std::map<std::string, engine::Vec2>& buttons();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Feed();  // input and display size into ImGui
  void Shortcuts();
  void DrawPanel(const EditorLayout& layout);
  void DrawSteps();
  void DrawTools();  // the generator and the other level-production commands
  void DrawPopup(const EditorLayout& layout);
  void DrawStatus(const EditorLayout& layout);
  void DrawGrid(const EditorLayout& layout);

  struct ImGuiContext* context_ = nullptr;
  int pass_ = 0;
  bool rendererReady_ = false;
  bool armed_ = false;  // the pointer has been up since the panels came
  bool keys_[8] = {};   // shortcut keys held last frame
};
