// The tool scene "Tools": the level editor over the board view, with its
// panels, opened by GameControl::LoadTool or `mahjong --scene Tools`.
#pragma once

#include <memory>

namespace engine {
class App;
}

namespace tools_scene {

// Registers "Tools" and the scripted driver's commands for it:
//   editor-tap-grid X Y        taps the grid cell (X, Y) of the layer a click adds to
//   editor-tap-slot X Y LAYER  taps the slot view at (X, Y, LAYER)
//   editor-drag X1 Y1 X2 Y2    presses on one cell, drags to the other, lets go
//   editor-press LABEL         taps the panel button LABEL ("Add", "Save", "OK", ...)
//   editor-field NAME TEXT     fills the field map, save or winrate, or of the
//                              level-production section folder, seed,
//                              attempts or games
//   editor-layer N             moves the layer slider to layer N (11: all)
//   expect-editor-status TEXT  the status line holds TEXT
//   expect-editor-message TEXT the message popup is up and holds TEXT
//   expect-editor-map ID       the editor holds layout ID (waits up to 2 s)
void RegisterToolsScene();

// The scene "Tools" in a headless world of its own on this thread, for the
// command-line tools: player results and preferences in memory only, no
// analytics file, no sound, a software-rendered display of the given size
// (the same pictures on every machine).
class HeadlessTools {
 public:
  HeadlessTools(int width, int height);
  ~HeadlessTools();
  HeadlessTools(const HeadlessTools&) = delete;
  HeadlessTools& operator=(const HeadlessTools&) = delete;
  engine::App& app() { return *app_; }
  bool hasDisplay() const { return display_; }

 private:
  std::unique_ptr<engine::App> app_;
  bool display_ = false;
};

}  // namespace tools_scene
