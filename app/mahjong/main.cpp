// mahjong: the game.
//
//   mahjong [--headless] [--scene NAME] [--frames N] [--script FILE]
//           [--screenshot FILE] [--data-dir DIR] [--size WxH] [--seed N]
//           [--level MAPID] [--skip-intro] [--content-url URL] [--dev]
//           [--from-reminder N] [--help]
//
// The game starts with the intro clip, then the loading screen brings up
// the game and its menus. --skip-intro starts at the loading screen;
// --level MAPID opens that level directly (for development), with the
// chapter table built into the game.
//
// --content-url URL names the content server for this run, over the
// setting "contentBaseUrl" of settings.json (an empty URL: no server, the
// packs built into the game only).
//
// --from-reminder N starts the game as a tap on reminder N (its position in
// the reminder list) would.
//
// --seed N seeds the game's one random source so a run can be repeated;
// without it every start draws a fresh seed (deals must differ from one
// launch to the next) and logs it, so any run can still be repeated.
// The diagnostic log also goes to mahjong.log in the persistent data folder.
//
// --headless runs without a window at full speed (a manual clock moving
// 1/60 s a frame) and draws only when a picture is asked for. --script runs
// the scripted driver's commands and exits with its result; --screenshot
// saves the frame after the other work is done (frames or script).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/mahjong/GalleryScene.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/MediaRuntime.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Host.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/ScriptDriver.h"
#include "game/boot/BootCommands.h"
#include "game/boot/BootScenes.h"
#include "game/menus/MenuScene.h"
#include "game/menus/SampleScene.h"
#include "game/progress/PlayerPrefs.h"
#include "game/services/LocalNotification.h"
#include "game/tools/ai/AIScene.h"
#include "game/tools/console/GMTool.h"
#include "game/tools/editor/ToolsScene.h"

namespace {
constexpr const char* kHelp =
    "usage: mahjong [options]\n"
    "\n"
    "Play: click or tap two free tiles with the same face. Keys: arrows move\n"
    "between free tiles, Enter or Space selects one, H hint, Ctrl+Z undo,\n"
    "S shuffle, P or Esc pause, N next level, F11 full screen, F1 or ? the\n"
    "keys; right click deselects. Close the window to quit.\n"
    "\n"
    "  --skip-intro          start at the loading screen\n"
    "  --level MAPID         open that level directly (development)\n"
    "  --scene NAME          Gallery, AI (the automatic player), Tools (the level editor)\n"
    "  --dev                 the developer console on the level screen\n"
    "  --seed N              repeat a run (without it each start draws a seed and logs it)\n"
    "  --data-dir DIR        the saved-data folder (default ~/.local/share/norvix-mahjong)\n"
    "  --content-url URL     the content server for this run (empty: built-in packs only)\n"
    "  --size WxH            the window's size in points (default: the size it last had)\n"
    "  --from-reminder N     start as a tap on reminder N would\n"
    "  --headless            no window, full speed; with:\n"
    "    --frames N          run N frames and exit\n"
    "    --script FILE       run the scripted driver's commands (engine/ui/ScriptDriver.h)\n"
    "    --screenshot FILE   save the last frame as PNG\n"
    "  --help, -h            this text\n";

int Usage(const std::string& why) {
  std::fprintf(stderr, "mahjong: %s\n", why.c_str());
  return 2;
}

// A whole number in [min, max] written in digits, nothing else on the line.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}
// The window's size in the preferences, when it is one a window can have.
void RememberedWindowSize(int& width, int& height) {
  const int w = PlayerPrefs::GetInt(PlayerPrefs::Keys::WindowWidth);
  const int h = PlayerPrefs::GetInt(PlayerPrefs::Keys::WindowHeight);
  if (w >= 200 && h >= 200 && w <= 8192 && h <= 8192) width = w, height = h;
}

// F11 switches fullscreen; a window resized by the player is remembered
// once it has kept its new size for half a second (a drag resizes it every
// frame), and again on quitting. A fullscreen window keeps the size it had.
class WindowKeeper {
 public:
  void Frame() {
    engine::Display* d = engine::Display::Get();
    if (!d) return;
    if (engine::Input::GetKeyDown(engine::Key::F11)) d->SetFullscreen(!d->fullscreen());
    if (d->fullscreen()) return;
    int w = 0, h = 0;
    d->GetWindowSize(w, h);
    if (w != seenW_ || h != seenH_) {
      seenW_ = w, seenH_ = h;
      stableFrames_ = 0;
      return;
    }
    if (++stableFrames_ == kStableFrames) Save();
  }
  void Save() {
    if (seenW_ <= 0 || seenH_ <= 0 || (seenW_ == savedW_ && seenH_ == savedH_)) return;
    savedW_ = seenW_, savedH_ = seenH_;
    PlayerPrefs::SetInt(PlayerPrefs::Keys::WindowWidth, savedW_);
    PlayerPrefs::SetInt(PlayerPrefs::Keys::WindowHeight, savedH_);
    PlayerPrefs::Save();
  }

 private:
  static constexpr int kStableFrames = 30;
  int seenW_ = 0, seenH_ = 0, savedW_ = 0, savedH_ = 0;
  int stableFrames_ = 0;
};
}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  long frames = -1;
  std::string scene, script, screenshot;
  int width = 540, height = 960;
  long long level = 0;
  bool skipIntro = false;
  bool sizeGiven = false;
  std::optional<uint64_t> seed;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--headless") headless = true;
    else if (a == "--skip-intro") skipIntro = true;
    else if (a == "--dev") GMTool::Enabled = true;  // the developer console on the level screen
    else if (a == "--frames" && value(v)) {
      if (!ParseNumber(v, 0, 1LL << 40, n)) return Usage("--frames wants a whole number of frames, not " + v);
      frames = long(n);
    } else if (a == "--seed" && value(v)) {
      if (!ParseNumber(v, 0, (1LL << 62), n)) return Usage("--seed wants a whole number, not " + v);
      seed = uint64_t(n);
    }
    else if (a == "--level" && value(v)) {
      if (!ParseNumber(v, 1, 1LL << 30, level)) return Usage("--level wants a level id, not " + v);
    }
    else if (a == "--from-reminder" && value(v)) {
      if (!ParseNumber(v, 0, 1LL << 30, n)) return Usage("--from-reminder wants a reminder number, not " + v);
      LocalNotification::SetOpenedFrom(int32_t(n));
    }
    else if (a == "--scene" && value(v)) scene = v;
    else if (a == "--script" && value(v)) script = v;
    else if (a == "--screenshot" && value(v)) screenshot = v;
    else if (a == "--data-dir" && value(v)) engine::platform::SetPersistentDataPath(v);
    else if (a == "--content-url" && value(v)) engine::Settings::Override(engine::Settings::kContentBaseUrl, v);
    else if (a == "--size" && value(v)) {
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), 1, 8192, w) ||
          !ParseNumber(v.substr(x + 1), 1, 8192, h))
        return Usage("--size wants WIDTHxHEIGHT from 1x1 to 8192x8192, e.g. 1080x1920, not " + v);
      width = int(w);
      height = int(h);
      sizeGiven = true;
    } else return Usage("unknown or incomplete option " + a);
  }

  // A run killed mid-save leaves its temporaries; nothing else removes them.
  const int stale =
      engine::platform::RemoveStaleTemporaries(engine::platform::PersistentDataPath());
  engine::OpenLogFile((engine::platform::PersistentDataPath() / "mahjong.log").string());
  if (stale)
    engine::Log("Removed " + std::to_string(stale) + " temporary files of interrupted runs");
  if (!seed) seed = engine::FreshSeed();
  engine::RandomSeed(*seed);
  engine::Log("Random seed: " + std::to_string(*seed));
  mahjong::RegisterGalleryScene();
  game_scene::RegisterSampleScene();
  game_scene::RegisterMenuScene();
  boot::RegisterBootScenes();
  boot::RegisterBootCommands();
  ai_scene::RegisterAIScene();
  tools_scene::RegisterToolsScene();
  if (level && !game_scene::HasLevel(int(level))) return Usage("no level " + std::to_string(level));

  // What the frames use. Where the host calls the frames (the browser),
  // main() returns while they go on: it lives on the heap, kept for good.
  struct Session {
    std::optional<engine::script::Driver> driver;
    std::optional<engine::App> app;
    WindowKeeper window;
  };
  auto session = std::make_unique<Session>();
  // The driver starts listening to the log before anything else runs, so
  // log-contains sees the start-up lines too.
  std::optional<engine::script::Driver>& driver = session->driver;
  if (!script.empty()) driver.emplace();

  // Nobody hears a headless run: it plays into SDL's dummy device instead of
  // probing the machine's sound cards (slow, and noisy where there are none).
  if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::AppOptions options = headless ? engine::AppOptions::Headless() : engine::AppOptions{};
  engine::App& app = session->app.emplace(options);
  gm_tool::RegisterGMTool();  // listens to this world's scene loads
  if (headless) {
    // Headless time runs as fast as frames can be made, but a server answers
    // in real time: while a download is on the wire, each frame waits for it
    // up to one frame's worth of real time, so the content layer's time
    // limits (in game time) do not run out before a loaded server can answer.
    app.AddHook(engine::FramePhase::Content, [] { engine::net::WebClient::Current().Wait(16); }, -1);
  }
  // A window opens at the size the player left it, unless told otherwise.
  if (!headless && !sizeGiven) RememberedWindowSize(width, height);
  engine::MediaOptions media;
  media.display.width = width;
  media.display.height = height;
  if (!engine::AttachMedia(app, media)) {
    if (!headless)
      std::fprintf(stderr,
                   "mahjong: no window could be opened. Without a display, run headless "
                   "(mahjong --headless --frames 60, scripts/play --headless ...) or in a "
                   "virtual display (xvfb-run -a scripts/play ...)\n");
    return 1;
  }

  WindowKeeper& window = session->window;
  if (!headless) app.AddHook(engine::FramePhase::Input, [&window] { window.Frame(); }, 1);

  if (level || scene == "SampleScene") {
    game_scene::OpenLevel(int(level));
  } else if (scene.empty()) {
    engine::SceneManager::LoadScene(skipIntro ? boot::kLoadingScene : boot::kIntroScene);
  } else {
    if (!engine::SceneManager::HasScene(scene)) return Usage("no scene named " + scene);
    engine::SceneManager::LoadScene(scene);
  }

  int code = 0;
  if (!script.empty()) {
    std::string error;
    if (!driver->LoadFile(script, error)) return Usage(error);
    app.RunFrames(2);  // the scene is built and awake before the first command
    code = driver->Run(app);
  } else if (frames >= 0) {
    app.RunFrames(frames);
  } else if (headless) {
    app.RunFrames(screenshot.empty() ? 1 : 3);
  } else {
    code = app.Run();
    if (engine::platform::HostDrivesFrames()) {
      session.release();  // the page calls the frames from now on
      return code;
    }
  }
  if (!headless) window.Save();
  if (!screenshot.empty() && engine::Display::Get() && !engine::Display::Get()->SaveScreenshot(screenshot)) code = 1;
  engine::Log("mahjong: " + std::to_string(frames) + " frames");
  engine::DetachMedia(app);
  return code;
}
