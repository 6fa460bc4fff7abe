// Win-rate batches: 1000 games of the 144-tile turtle (level 5269) with the
// random-pair strategy, through the game controller in headless worlds, on
// 1, 2, 4, 8 and all cores. Wall time per batch, and what the process spent
// meanwhile, to tell the code's scaling from the machine's:
//   cpu_ms    CPU time of all threads per batch; flat across thread counts
//             when the worlds share nothing on the hot path
//   cores     cpu_ms / wall time: cores actually kept busy
//   vol_cs    voluntary context switches per batch (waits: locks, I/O)
//   invol_cs  involuntary ones (preempted: other work on the machine)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "game/tools/ai/WinRate.h"

namespace {

struct Usage {
  double cpu = 0;  // seconds
  long voluntary = 0, involuntary = 0;
  static Usage Now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) {
      return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    };
    return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_nvcsw, u.ru_nivcsw};
  }
};

void BM_WinRateTurtle(benchmark::State& state) {
  engine::SetLogEcho(false);
  WinRateOptions options;
  options.mapId = 5269;
  options.games = 1000;
  options.seed = 1;
  options.threads = int(state.range(0));
  options.groupConfig = engine::resources::LoadText("groupconfig").value_or("");
  int wins = 0;
  const Usage before = Usage::Now();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const WinRateResult r = RunWinRate(options);
    if (!r.ok) state.SkipWithError("level 5269 could not be loaded");
    wins = r.wins;
    benchmark::DoNotOptimize(wins);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Usage after = Usage::Now();
  const double n = double(state.iterations());
  state.counters["wins"] = wins;
  state.counters["games/s"] =
      benchmark::Counter(double(options.games) * n, benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = (after.cpu - before.cpu) * 1000 / n;
  state.counters["cores"] = wall > 0 ? (after.cpu - before.cpu) / wall : 0;
  state.counters["vol_cs"] = double(after.voluntary - before.voluntary) / n;
  state.counters["invol_cs"] = double(after.involuntary - before.involuntary) / n;
}

void Threads(benchmark::internal::Benchmark* b) {
  const int cores = int(std::thread::hardware_concurrency());
  for (int t : {1, 2, 4, 8})
    if (t < cores) b->Arg(t);
  b->Arg(cores);
}

BENCHMARK(BM_WinRateTurtle)
    ->Apply(Threads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
