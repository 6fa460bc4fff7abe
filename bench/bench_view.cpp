// Frame cost of a level in play on the 144-tile layout (map 5269) at
// 1080×1920, headless: a pair matched every 16 frames so match flights
// always overlap, or shuffles asked for back to back. Two set-ups: the bare
// board (camera and board views only) and the game's own scene "SampleScene"
// (backdrop, board, HUD, sound, menus), which is what a player sees. Modes:
// 0 runs the frame loop alone (controller, tile views, tweens, timed tasks,
// delayed calls; the headless display draws nothing); 1 draws every frame
// too with the accelerated renderer (OpenGL through Mesa on the offscreen
// driver), 2 with the software one; a 1-pixel read back forces each drawn
// frame to finish. Counters:
// median, p99 and largest frame time in ms, and the process's peak resident memory
// (VmHWM) in MB so far.
//
// BM_GameVsFloor puts the game's scene beside its floor in one run: frames
// alternate between the game's (a frame of play, drawn) and the floor's: the
// very quads the game's last frame drew, regrouped by texture and sent with
// one SDL call a texture, with no scene to walk. Its counters are both
// frames' median and p99 and their ratio, so a loaded machine slows both.
//
//   cmake --build build/release --target bench_view && build/release/bin/bench_view
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchDisplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/App.h"
#include "engine/input/MediaRuntime.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/menus/SampleScene.h"
#include "game/play/GameControl.h"
#include "game/view/GameViewManager.h"

namespace {
using namespace engine;

enum Mode { kUpdateOnly, kAccelerated, kSoftware };
enum Play { kMatches, kShuffles };
enum Setup { kBoard, kGameScene };

double PeakMegabytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(std::ceil(ms.size() * 0.99)) - 1)];
  state.counters["max_ms"] = ms.back();
  state.counters["peak_MB"] = PeakMegabytes();
  state.SetLabel(Display::Get() ? Display::Get()->rendererName() : "");
}

// The bare board: a camera and the board views, the level loaded as the tools load one.
bool OpenBoard(App& app) {
  auto* camObject = GameObject::Create("Main Camera");
  camObject->AddComponent<Camera>();
  camObject->transform()->SetPosition({0, 0, -10});
  GameViewManager::Create();
  auto text = resources::LoadText("map/map_5269");
  auto map = text ? MapData::FromJson(*text) : nullptr;
  if (!map) return false;
  app.RunFrames(2);
  GameControl::Instance()->NotifyLoadMap(map, false);
  return true;
}

// The game's scene, the level loaded as the level list loads one.
bool OpenGameScene(App& app) {
  game_scene::RegisterSampleScene();
  game_scene::OpenLevel(5269);
  return app.RunUntil([] { return GameControl::Instance()->GetListCard().size() == 144; }, 600);
}

void RunLevel(benchmark::State& state, Setup setup, Play play) {
  const Mode mode = Mode(state.range(0));
  platform::SetPersistentDataPath(std::filesystem::temp_directory_path() / "mahjong-bench-view");
  App app(AppOptions::Headless());
  if (!AttachBenchDisplay(app, state, mode == kSoftware)) return;
  Prefs::SetInt("DoneTutorial", 1);
  if (!(setup == kBoard ? OpenBoard(app) : OpenGameScene(app))) {
    state.SkipWithError("level 5269 did not open");
    return;
  }
  GameControl& control = *GameControl::Instance();
  app.RunUntil([&] { return control.started; }, 600);  // the opening slide-in
  GameViewManager* board = GameViewManager::Instance();
  // The first drawn frames upload every texture and compile the driver's
  // shaders; a player pays that once at start, so it is not a frame of play.
  if (mode != kUpdateOnly) {
    for (int i = 0; i < 30; ++i) {
      app.Step();
      Display::Get()->DrawFrame();
      Display::Get()->Finish();
    }
  }

  std::vector<double> ms;
  int64_t frame = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // 1100 frames hold at most 68 matches: the board of 72 pairs never runs out.
    if (play == kMatches && ++frame % 16 == 0) {
      const std::vector<int> pair = control.GetHint();
      if (pair.size() >= 2) {
        board->TapTile(pair[0]);
        board->TapTile(pair[1]);
      }
    } else if (play == kShuffles && !control.isAnimatingShuffle()) {
      control.NotifyShuffle_Click();
    }
    app.Step();
    if (mode != kUpdateOnly) {
      Display::Get()->DrawFrame();
      Display::Get()->Finish();
    }
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Report(state, ms);
  DetachMedia(app);
}

// The game's last frame, its quads regrouped by texture: the fewest calls
// that can draw that picture (clips and drawing order ignored).
void DrawFloor(Display& d) {
  const DrawList& frame = d.lastFrame();
  std::vector<SDL_Texture*> order;
  std::vector<std::vector<SDL_Vertex>> groups;
  const auto& v = frame.vertices();
  for (const auto& b : frame.batches()) {
    auto at = std::find(order.begin(), order.end(), b.gpu);
    if (at == order.end()) order.push_back(b.gpu), groups.emplace_back(), at = order.end() - 1;
    auto& g = groups[size_t(at - order.begin())];
    const auto* first = reinterpret_cast<const SDL_Vertex*>(v.data() + b.first);
    g.insert(g.end(), first, first + b.count);
  }
  static std::vector<int> indices;
  SDL_Renderer* r = d.renderer();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (size_t i = 0; i < order.size(); ++i) {
    const size_t quads = groups[i].size() / 4;
    for (size_t q = indices.size() / 6; q < quads; ++q) {
      const int b = int(q * 4);
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    SDL_RenderGeometry(r, order[i], groups[i].data(), int(groups[i].size()), indices.data(),
                       int(quads * 6));
  }
}

void BM_GameVsFloor(benchmark::State& state) {
  platform::SetPersistentDataPath(std::filesystem::temp_directory_path() / "mahjong-bench-view");
  App app(AppOptions::Headless());
  if (!AttachBenchDisplay(app, state)) return;
  Prefs::SetInt("DoneTutorial", 1);
  if (!OpenGameScene(app)) {
    state.SkipWithError("level 5269 did not open");
    return;
  }
  GameControl& control = *GameControl::Instance();
  app.RunUntil([&] { return control.started; }, 600);
  GameViewManager* board = GameViewManager::Instance();
  Display& d = *Display::Get();
  for (int i = 0; i < 30; ++i) {  // uploads and shader compiles, as above
    app.Step();
    d.DrawFrame();
    DrawFloor(d);
    d.Finish();
  }
  std::vector<double> game, floor;
  int64_t frame = 0;
  for (auto _ : state) {
    const bool ours = ++frame % 2 == 1;
    auto t0 = std::chrono::steady_clock::now();
    if (ours) {
      if (frame % 32 == 1) {
        const std::vector<int> pair = control.GetHint();
        if (pair.size() >= 2) {
          board->TapTile(pair[0]);
          board->TapTile(pair[1]);
        }
      }
      app.Step();
      d.DrawFrame();
    } else {
      DrawFloor(d);
    }
    d.Finish();
    (ours ? game : floor)
        .push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count());
  }
  auto stats = [](std::vector<double>& ms, double& median, double& p99) {
    std::sort(ms.begin(), ms.end());
    median = ms[ms.size() / 2];
    p99 = ms[std::min(ms.size() - 1, size_t(std::ceil(ms.size() * 0.99)) - 1)];
  };
  double gm = 0, gp = 0, fm = 0, fp = 0;
  stats(game, gm, gp);
  stats(floor, fm, fp);
  state.counters["game_median_ms"] = gm;
  state.counters["game_p99_ms"] = gp;
  state.counters["floor_median_ms"] = fm;
  state.counters["floor_p99_ms"] = fp;
  state.counters["p99_ratio"] = fp > 0 ? gp / fp : 0;
  state.counters["median_ratio"] = fm > 0 ? gm / fm : 0;
  state.counters["batches"] = d.lastFrame().batchCount();
  state.counters["quads"] = d.lastFrame().quadCount();
  state.SetLabel(d.rendererName());
  DetachMedia(app);
}
BENCHMARK(BM_GameVsFloor)->Iterations(2200)->Unit(benchmark::kMillisecond);

void BM_BoardMatchFlights(benchmark::State& s) {
  RunLevel(s, kBoard, kMatches);
}
void BM_BoardShuffles(benchmark::State& s) {
  RunLevel(s, kBoard, kShuffles);
}
void BM_GameMatchFlights(benchmark::State& s) {
  RunLevel(s, kGameScene, kMatches);
}
void BM_GameShuffles(benchmark::State& s) {
  RunLevel(s, kGameScene, kShuffles);
}

BENCHMARK(BM_BoardMatchFlights)
    ->ArgName("mode")
    ->Arg(kUpdateOnly)
    ->Arg(kAccelerated)
    ->Arg(kSoftware)
    ->Iterations(1100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardShuffles)
    ->ArgName("mode")
    ->Arg(kUpdateOnly)
    ->Arg(kAccelerated)
    ->Arg(kSoftware)
    ->Iterations(1100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameMatchFlights)
    ->ArgName("mode")
    ->Arg(kUpdateOnly)
    ->Arg(kAccelerated)
    ->Iterations(1100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameShuffles)
    ->ArgName("mode")
    ->Arg(kUpdateOnly)
    ->Arg(kAccelerated)
    ->Iterations(1100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
