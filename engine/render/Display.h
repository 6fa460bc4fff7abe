// Module: the display (window or headless surface)
//
// One Display per running world (thread): an SDL window with SDL's
// accelerated renderer, or, headless, a window of the SDL offscreen driver
// with the same drawing code, opened only when the first picture is drawn. A frame is recorded by
// passes in order (the world pass, cameras and sprite renderers, at order 0, screen-space canvases
// after it) into a DrawList, then sent to the renderer. A windowed display shows a frame only when
// its picture differs from the one on the screen (or the window was uncovered), so an untouched
// board draws nothing; a headless one draws only when its picture is asked for (Capture,
// SaveScreenshot), so long scripted runs stay fast.
//
//   engine::DisplayOptions o;  o.headless = true;  o.width = 1080;  o.height = 1920;
//   engine::Display::Open(o);
//   ...  engine::Display::Get()->SaveScreenshot("out.png");
//
// Sizes: `width/height` are the drawable size in pixels (HiDPI aware: a
// window of 540×960 points may draw 1080×1920 pixels). Screen coordinates
// are pixels, origin top-left, y down.
// SDL_RENDER_DRIVER=software (set by the tests) forces the software
// renderer for reproducible pictures; `software` in the options does too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenFrame.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct DisplayOptions {
  int width = 540;   // window points (headless: pixels)
  int height = 960;
  bool headless = false;
  bool software = false;
  bool resizable = true;
  bool vsync = true;  // windowed only
  // Headless, show changed frames like a window (tests of frame pacing).
  bool drawChanges = false;
  std::string title = "Mahjong";
};

class Display {
 public:
  // Opening and closing (replaces this thread's display; nullptr on failure,
  // logged)
  static Display* Open(const DisplayOptions& options);
  static void Close();
  static Display* Get();  // this thread's display, or nullptr

  ~Display();

  // Facts
  bool headless() const { return options_.headless; }
  int width() const { return pixelW_; }    // drawable pixels
  int height() const { return pixelH_; }
  float aspect() const { return pixelH_ > 0 ? float(pixelW_) / float(pixelH_) : 1.0f; }
  float pixelScale() const { return pixelScale_; }  // drawable pixels per window point
  std::string rendererName() const;
  bool isSoftware() const;
  SDL_Renderer* renderer();                            // made on first use headless
  SDL_Window* window() const { return window_; }       // null headless until something is drawn
  uint64_t generation() const { return generation_; }  // changes when the renderer is re-made
  bool vsync() const;                                  // presenting waits for the display's refresh
  int refreshRate() const;                             // of the window's screen, Hz; 0 when unknown
  int64_t framesDrawn() const { return framesDrawn_; }  // sent to the renderer (captures too)
  int64_t framesUnchanged() const {
    return framesUnchanged_;
  }                                                     // render phases with nothing new to show
  const DrawList& lastFrame() const { return frame_; }  // the frame recorded last

  // Size: a headless display is resized at once; a window asks the window
  // manager. Call RefreshSize after a window resize event.
  void SetSize(int width, int height);
  void RefreshSize();
  // Fullscreen on the window's desktop, and back to the window it was (a
  // headless display has no window to switch; it only remembers the wish).
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // The window's size in points (what SetSize and DisplayOptions take);
  // headless, the pixel size.
  void GetWindowSize(int& width, int& height) const;

  // Passes, drawn in ascending order (ties: the order they were added)
  using Pass = std::function<void(Display&)>;
  int AddPass(int order, Pass pass);  // returns an id for RemovePass
  void RemovePass(int id);
  void SetClearColor(Color c) { clear_ = c; }
  // A pass every display gets when it opens (the UI's canvases register
  // theirs once); also added to this thread's open display.
  static void AddStandardPass(int order, Pass pass);

  // Frames
  void DrawFrame();  // record every pass and send it (no present)
  // The frame loop's render phase: a window (or `drawChanges`) records the
  // frame and draws and presents it if its picture changed; headless does
  // nothing.
  void EndFrame();
  void Invalidate() { invalid_ = true; }   // the next EndFrame draws in any case (window uncovered)
  DrawList& drawList() { return frame_; }  // the frame being recorded (Draw.h)

  // Capture (draws the frame first)
  RgbaImage Capture();
  RgbaImage Capture(int x, int y, int w, int h);  // a rectangle in pixels, clipped
  bool SaveScreenshot(const std::filesystem::path& path);
  // The frame now, to be pictured on another thread (DrawOffscreen gives
  // what Capture would). Only a software display's frames can be; nothing
  // for others, or when the frame draws textures that are not ours.
  std::optional<OffscreenFrame> RecordOffscreen();
  // Forces the GPU to finish the frame (a one-pixel read back); for timing.
  void Finish();

 private:
  Display() = default;
  bool Init(const DisplayOptions& options);
  bool MakeRenderer();  // the window and renderer, once; false (logged) when they cannot be made
  void Record();

  DisplayOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool failed_ = false;
  int pixelW_ = 0, pixelH_ = 0;
  float pixelScale_ = 1;
  bool fullscreen_ = false;
  int windowedW_ = 0, windowedH_ = 0;  // the window's size before fullscreen
  uint64_t generation_ = 0;
  int64_t framesDrawn_ = 0;
  int64_t framesUnchanged_ = 0;
  DrawList frame_, shown_;  // being recorded; on the screen
  // Copies of the pixels offscreen frames draw, by texture serial (a
  // serial always names the same pixels).
  std::unordered_map<uint64_t, std::shared_ptr<const RgbaImage>> offscreenPixels_;
  bool invalid_ = true;
  Color clear_ = Color::Black();
  struct Entry {
    int id, order;
    Pass pass;
  };
  std::vector<Entry> passes_;
  int nextPassId_ = 1;
};

}  // namespace engine
