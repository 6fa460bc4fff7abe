// Win-rate batches: 1000 games of the 144-tile turtle (level 5002) with the
// random-pair strategy, through the game controller in headless worlds, on
// 1, 2, 4 and all cores. Wall time per batch.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "game/tools/ai/WinRate.h"

namespace {

void BM_WinRateTurtle(benchmark::State& state) {
  engine::SetLogEcho(false);
  WinRateOptions options;
  options.mapId = 5002;
  options.games = 1000;
  options.seed = 1;
  options.threads = int(state.range(0));
  options.groupConfig = engine::resources::LoadText("groupconfig").value_or("");
  int wins = 0;
  for (auto _ : state) {
    const WinRateResult r = RunWinRate(options);
    if (!r.ok) state.SkipWithError("level 5002 could not be loaded");
    wins = r.wins;
    benchmark::DoNotOptimize(wins);
  }
  state.counters["wins"] = wins;
  state.counters["games/s"] = benchmark::Counter(double(options.games) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void Threads(benchmark::internal::Benchmark* b) {
  const int cores = int(std::thread::hardware_concurrency());
  for (int t : {1, 2, 4}) b->Arg(t);
  if (cores > 4) b->Arg(cores);
}

BENCHMARK(BM_WinRateTurtle)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
