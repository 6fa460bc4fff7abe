// A level restart on the 144-tile layout (map 5269) in the game's own scene
// at 1080×1920, headless, update cost only (nothing drawn): the pause
// screen's restart asks the controller for the level again, the old board
// is cleared and the new one built. With the tile views taken from the
// board's pool (pooled = 1) or made afresh and the old ones destroyed
// (pooled = 0). Each iteration is one restart: the frames from the one that
// loads the level again until the new board stands and the old one is gone
// (the iteration time). The request itself (the tap's frame) is timed on
// its own: it stores the level-load count for the interstitial, a
// preference write with the same cost in both variants. Counters, in ms:
// the fastest, median and largest restart, the largest single frame of any
// restart, and the median request.
//
//   cmake --build --preset release --target bench_restart && build/release/bin/bench_restart
#include <benchmark/benchmark.h>

#include "bench/BenchDisplay.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/App.h"
#include "engine/input/MediaRuntime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/SampleScene.h"
#include "game/play/GameControl.h"
#include "game/view/GameViewManager.h"

namespace {
using namespace engine;

// Frames a restart spans: the frame that loads the level again, and the
// next one, in which the old board's leftovers are gone.
constexpr int kRestartFrames = 3;

void BM_Restart(benchmark::State& state) {
  const bool pooled = state.range(0) != 0;
  platform::SetPersistentDataPath(std::filesystem::temp_directory_path() / "mahjong-bench-restart");
  App app(AppOptions::Headless());
  if (!AttachBenchDisplay(app, state)) return;
  Prefs::SetInt("DoneTutorial", 1);
  // Every second load would wait behind an interstitial card.
  Settings::Override("adsProvider", "none");
  game_scene::RegisterSampleScene();
  game_scene::OpenLevel(5269);
  GameControl& control = *GameControl::Instance();
  // Found, not asked for: asking before the scene is up would make a board.
  auto standing = [&] {
    GameViewManager* board = FindObjectOfType<GameViewManager>();
    return board && control.GetListCard().size() == 144 && board->cardViews.size() == 144;
  };
  if (!app.RunUntil(standing, 600)) {
    state.SkipWithError("level 5269 did not open");
    return;
  }
  if (!pooled) FindObjectOfType<GameViewManager>()->pool = nullptr;
  app.RunUntil([&] { return control.started; }, 600);

  int builds = 0;  // boards built: a restart is over once a new one stands
  const EventToken counting = control.InitMap.Add([&builds](int, const CardList&) { ++builds; });
  std::vector<double> restarts, frames, requests;
  for (auto _ : state) {
    double total = 0;
    const int before = builds;
    auto r0 = std::chrono::steady_clock::now();
    control.NotifyRestart(true);
    requests.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r0).count());
    for (int f = 0; f < kRestartFrames || builds == before || !standing(); ++f) {
      auto t0 = std::chrono::steady_clock::now();
      app.Step();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      frames.push_back(ms);
      total += ms;
      if (f > 60) break;  // never stood: reported below
    }
    if (builds == before || !standing()) {
      state.SkipWithError("the board did not come back");
      return;
    }
    state.SetIterationTime(total / 1000);
    restarts.push_back(total);
    app.RunUntil([&] { return control.started; }, 600);  // the slide-in, between restarts
  }
  std::sort(restarts.begin(), restarts.end());
  state.counters["restart_min_ms"] = restarts.front();
  state.counters["restart_median_ms"] = restarts[restarts.size() / 2];
  state.counters["restart_max_ms"] = restarts.back();
  state.counters["frame_max_ms"] = *std::max_element(frames.begin(), frames.end());
  std::sort(requests.begin(), requests.end());
  state.counters["request_median_ms"] = requests[requests.size() / 2];
  control.InitMap.Remove(counting);
  Settings::Reset();
  DetachMedia(app);
}

BENCHMARK(BM_Restart)
    ->ArgName("pooled")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
