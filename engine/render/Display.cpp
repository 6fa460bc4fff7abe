#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
#if defined(__linux__)
// Where a display still open when its slot goes is put, kept reachable.
Display* gLetGo = nullptr;
#endif

// This thread's display. Close() ends it; one still open when the main
// thread's storage goes means the process is ending through exit() called
// from elsewhere: Xlib does that when the X server goes away, and tearing
// the window down then waits forever on the dead connection. So it is let
// go: the process is ending, and the system takes the window back.
struct DisplaySlot {
  std::unique_ptr<Display> display;
  ~DisplaySlot() {
#if defined(__linux__)
    if (display && syscall(SYS_gettid) == getpid()) gLetGo = display.release();
#endif
  }
  Display* get() const { return display.get(); }
  void reset() { display.reset(); }
  DisplaySlot& operator=(std::unique_ptr<Display> d) {
    display = std::move(d);
    return *this;
  }
};
thread_local DisplaySlot tDisplay;
std::atomic<uint64_t> gGeneration{0};
std::mutex gStandardMutex;
std::vector<std::pair<int, Display::Pass>>& StandardPasses() {
  static std::vector<std::pair<int, Display::Pass>> passes;
  return passes;
}

// A window of the current video driver can be seen: a real driver, or
// offscreen/dummy because the environment asked for it.
bool ShowsOnScreen() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current || (std::strcmp(current, "offscreen") != 0 && std::strcmp(current, "dummy") != 0))
    return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked && SDL_strcasecmp(asked, current) == 0;
}

bool EnsureVideo(bool headless) {
  if (headless) {
    const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (current && std::strcmp(current, "offscreen") != 0 && std::strcmp(current, "dummy") != 0)
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      // An explicit dummy/offscreen choice of the environment is kept.
      const char* env = SDL_getenv("SDL_VIDEODRIVER");
      bool keep = env && (std::strcmp(env, "offscreen") == 0 || std::strcmp(env, "dummy") == 0);
      if (!keep) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(std::string("Display: cannot start video: ") + SDL_GetError());
    return false;
  }
  if (!headless && !ShowsOnScreen()) {
    // With no display SDL falls back to a driver that draws nowhere: the
    // window would be invisible while the frame loop keeps cores busy.
    LogError(
        std::string("Display: no display found (SDL fell back to its ") +
        SDL_GetCurrentVideoDriver() + " driver; DISPLAY and WAYLAND_DISPLAY are " +
        (SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY") ? "set but unusable" : "not set") +
        ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}
}  // namespace

Display* Display::Get() { return tDisplay.get(); }

Display* Display::Open(const DisplayOptions& options) {
  Close();
  std::unique_ptr<Display> d(new Display());
  if (!d->Init(options)) return nullptr;
  tDisplay = std::move(d);
  return tDisplay.get();
}

void Display::Close() { tDisplay.reset(); }

bool Display::Init(const DisplayOptions& o) {
  options_ = o;
  AddPass(0, DrawWorld);
  {
    std::lock_guard lock(gStandardMutex);
    for (auto& [order, pass] : StandardPasses()) AddPass(order, pass);
  }
  if (!o.headless) return MakeRenderer();
  // Headless, the window and renderer wait for the first picture: a run
  // that never takes one never starts video or loads a GL driver.
  pixelW_ = std::max(1, o.width);
  pixelH_ = std::max(1, o.height);
  Log("Display: " + std::to_string(pixelW_) + "x" + std::to_string(pixelH_) + " (headless)");
  return true;
}

bool Display::MakeRenderer() {
  if (renderer_) return true;
  if (failed_) return false;
  failed_ = true;  // until it works
  const DisplayOptions& o = options_;
  if (!EnsureVideo(o.headless)) return false;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.headless) flags |= SDL_WINDOW_HIDDEN;
  if (o.resizable && !o.headless) flags |= SDL_WINDOW_RESIZABLE;
  const int w = o.headless ? pixelW_ : std::max(1, o.width),
            h = o.headless ? pixelH_ : std::max(1, o.height);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             flags);
  if (!window_) {
    LogError(std::string("Display: cannot open a window: ") + SDL_GetError());
    return false;
  }
  Uint32 rflags = o.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (!o.headless && o.vsync && !o.software) rflags |= SDL_RENDERER_PRESENTVSYNC;
  // The hint outlives this display: set it for a software one, put it back
  // (to the environment's choice) otherwise.
  if (o.software) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  else SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  // A software renderer draws into the window's surface. Headless, SDL
  // would back that surface with an accelerated renderer's texture (loading
  // Mesa, tens of milliseconds) that is never shown: a plain one instead.
  if (o.software && o.headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  else SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  renderer_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);  // whatever works
  if (!renderer_) {
    LogError(std::string("Display: cannot create a renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  failed_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  generation_ = ++gGeneration;
  RefreshSize();
  Log("Display: " + std::to_string(pixelW_) + "x" + std::to_string(pixelH_) + " " + rendererName() +
      (o.headless ? " (headless)" : ""));
  return true;
}

Display::~Display() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

std::string Display::rendererName() const {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
  return "none";
}

bool Display::isSoftware() const { return rendererName() == "software"; }

SDL_Renderer* Display::renderer() {
  MakeRenderer();
  return renderer_;
}

void Display::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (!window_) {  // headless, not drawn yet
    if (headless()) pixelW_ = width, pixelH_ = height;
    return;
  }
  SDL_SetWindowSize(window_, width, height);
  RefreshSize();
}

void Display::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  if (!window_ || headless()) return;
  if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning(std::string("Display: cannot switch fullscreen: ") + SDL_GetError());
    fullscreen_ = !on;
    return;
  }
  // Not every window manager gives the window its old size back.
  if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  RefreshSize();
  // The renderer learns of the new size from the window's resize event,
  // which may come frames later: draw on all of it from the next frame.
  SDL_RenderSetViewport(renderer_, nullptr);
  Invalidate();
}

void Display::GetWindowSize(int& width, int& height) const {
  if (!window_ || headless()) {
    width = pixelW_, height = pixelH_;
    return;
  }
  SDL_GetWindowSize(window_, &width, &height);
}

void Display::RefreshSize() {
  if (!window_) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_) != 0 || pixelW_ <= 0) {
    pixelW_ = ww;
    pixelH_ = wh;
  }
  pixelScale_ = ww > 0 ? float(pixelW_) / float(ww) : 1.0f;
}

int Display::AddPass(int order, Pass pass) {
  int id = nextPassId_++;
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                             [](int o, const Entry& e) { return o < e.order; });
  passes_.insert(at, Entry{id, order, std::move(pass)});
  return id;
}

void Display::AddStandardPass(int order, Pass pass) {
  {
    std::lock_guard lock(gStandardMutex);
    StandardPasses().push_back({order, pass});
  }
  if (Display* d = Get()) d->AddPass(order, std::move(pass));
}

void Display::RemovePass(int id) {
  std::erase_if(passes_, [id](const Entry& e) { return e.id == id; });
}

void Display::Record() {
  frame_.Clear(clear_, pixelW_, pixelH_);
  auto snapshot = passes_;  // a pass may add or remove passes
  for (auto& e : snapshot) e.pass(*this);
}

void Display::DrawFrame() {
  if (!MakeRenderer()) return;
  Record();
  frame_.Submit(renderer_);
  ++framesDrawn_;
}

void Display::EndFrame() {
  if (headless() && !options_.drawChanges) return;
  if (!MakeRenderer()) return;
  RefreshSize();
  Record();
  if (!invalid_ && frame_.SamePicture(shown_)) {
    ++framesUnchanged_;
    return;
  }
  frame_.Submit(renderer_);
  ++framesDrawn_;
  SDL_RenderPresent(renderer_);
  shown_ = frame_;  // keeps its buffers: no allocation once warm
  invalid_ = false;
}

bool Display::vsync() const {
  SDL_RendererInfo info;
  return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

int Display::refreshRate() const {
  SDL_DisplayMode mode;
  if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

RgbaImage Display::Capture() { return Capture(0, 0, pixelW_, pixelH_); }

RgbaImage Display::Capture(int x, int y, int w, int h) {
  RgbaImage img;
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(pixelW_, x + w), y1 = std::min(pixelH_, y + h);
  if (x1 <= x0 || y1 <= y0 || !MakeRenderer()) return img;
  DrawFrame();
  img.width = x1 - x0;
  img.height = y1 - y0;
  img.rgba.resize(size_t(img.width) * img.height * 4);
  SDL_Rect r{x0, y0, img.width, img.height};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0) {
    LogError(std::string("Display: cannot read the frame: ") + SDL_GetError());
    return {};
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
  return img;
}

std::optional<OffscreenFrame> Display::RecordOffscreen() {
  if (!MakeRenderer() || !isSoftware() || !window_) return std::nullopt;
  // The software renderer draws into the window's surface.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return std::nullopt;
  Record();
  OffscreenFrame f;
  f.format = surface->format->format;
  for (const DrawList::Batch& b : frame_.batches()) {
    if (b.texture == 0) continue;  // a fill
    if (!b.source) return std::nullopt;
    if (std::any_of(f.textures.begin(), f.textures.end(),
                    [&b](const OffscreenFrame::Picture& p) { return p.serial == b.texture; }))
      continue;
    auto& pixels = offscreenPixels_[b.texture];
    if (!pixels) pixels = std::make_shared<const RgbaImage>(b.source->image());
    f.textures.push_back({b.texture, pixels, b.source->smooth()});
  }
  // Only this frame's pictures stay copied: labels come and go with new
  // serials over a long run, and frames in flight hold their own copies.
  std::erase_if(offscreenPixels_, [&f](const auto& e) {
    return std::none_of(f.textures.begin(), f.textures.end(),
                        [&e](const OffscreenFrame::Picture& p) { return p.serial == e.first; });
  });
  f.list = frame_;
  return f;
}

bool Display::SaveScreenshot(const std::filesystem::path& path) {
  RgbaImage img = Capture();
  if (img.empty() || !SavePng(img, path)) {
    LogError("Display: cannot save screenshot " + path.string());
    return false;
  }
  return true;
}

void Display::Finish() {
  if (!renderer_) return;
  uint8_t px[4];
  SDL_Rect r{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
}

}  // namespace engine
