// Frame cost of a level in play on the 144-tile layout (map 5002) at
// 1080×1920, headless: pairs matched every 0.2 s so match flights always
// overlap, and shuffles asked for back to back. "update" runs the frame loop
// alone (controller, tile views, tweens, timed tasks, delayed calls; the
// headless display draws nothing); "frame" draws every frame too, with the
// accelerated renderer (OpenGL through Mesa on the offscreen driver) or the
// software one, and a 1-pixel read back forces it to finish. Counters:
// median, p99 and largest frame time in ms, and the process's peak resident memory
// (VmHWM) in MB so far.
//
//   cmake --build build/release --target bench_view && build/release/bin/bench_view
#include <benchmark/benchmark.h>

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
#include "game/play/GameControl.h"
#include "game/view/GameViewManager.h"

namespace {
using namespace engine;

enum Mode { kUpdateOnly, kAccelerated, kSoftware };
enum Play { kMatches, kShuffles };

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

void RunLevel(benchmark::State& state, Mode mode, Play play) {
  platform::SetPersistentDataPath(std::filesystem::temp_directory_path() / "mahjong-bench-view");
  App app(AppOptions::Headless());
  MediaOptions o;
  o.display.width = 1080, o.display.height = 1920;
  o.display.software = mode == kSoftware;
  o.audio = false;
  if (!AttachMedia(app, o)) {
    state.SkipWithError("no display");
    return;
  }
  Prefs::SetInt("DoneTutorial", 1);
  auto* camObject = GameObject::Create("Main Camera");
  camObject->AddComponent<Camera>();
  camObject->transform()->SetPosition({0, 0, -10});
  GameViewManager* board = GameViewManager::Create();
  auto text = resources::LoadText("map/map_5002");
  auto map = text ? MapData::FromJson(*text) : nullptr;
  if (!map) {
    state.SkipWithError("no layout 5002");
    return;
  }
  GameControl& control = *GameControl::Instance();
  auto load = [&] {
    control.NotifyLoadMap(map, false);
    app.RunUntil([&] { return control.started; }, 600);  // the opening slide-in
  };
  app.RunFrames(2);
  load();

  std::vector<double> ms;
  int64_t frame = 0;
  for (auto _ : state) {
    // A cleared board is dealt again between two timed frames.
    if (control.gameModel().IsEnd()) load();
    auto t0 = std::chrono::steady_clock::now();
    if (play == kMatches && ++frame % 12 == 0) {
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

void BM_MatchFlights(benchmark::State& s) {
  RunLevel(s, Mode(s.range(0)), kMatches);
}
void BM_Shuffles(benchmark::State& s) {
  RunLevel(s, Mode(s.range(0)), kShuffles);
}

BENCHMARK(BM_MatchFlights)
    ->ArgName("mode")
    ->Arg(kUpdateOnly)
    ->Arg(kAccelerated)
    ->Arg(kSoftware)
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shuffles)
    ->ArgName("mode")
    ->Arg(kUpdateOnly)
    ->Arg(kAccelerated)
    ->Arg(kSoftware)
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
