// Solver speed on uniformly random deals of the 144-tile turtle (level
// 5269), seed 1, the same 2000 deals every time:
//   BM_SolveTurtleOneThread  CPU time per deal on one thread: mean, median,
//                            p99 and worst, with the stuck and unknown
//                            counts (the thread's own CPU clock, so other
//                            work on the machine counts as little as it can)
//   BM_SolveTurtleThreads/T  the same deals spread over T threads: wall time,
//                            deals per second, and the CPU the process spent
//                            (cores = cpu_ms / wall: cores actually kept busy)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Random.h"
#include "game/board/MapData.h"
#include "game/tools/solver/Deals.h"
#include "game/tools/solver/SolveBatch.h"

namespace {

constexpr int64_t kDeals = 2000;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto ms = [](const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3;
  };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// The turtle's relations, or null (and the benchmark skipped) without it.
std::unique_ptr<BlockGraph> TurtleGraph(benchmark::State& state) {
  const auto text = engine::resources::LoadText("map/map_5269");
  const auto map = text ? MapData::FromJson(*text) : nullptr;
  if (!map) {
    state.SkipWithError("no built-in layout for level 5269");
    return nullptr;
  }
  return std::make_unique<BlockGraph>(map->Positions);
}

std::vector<int> Deal(int64_t i) {
  return RandomFaces(144, engine::BatchSeed(1, i));
}

void BM_SolveTurtleOneThread(benchmark::State& state) {
  const auto turtle = TurtleGraph(state);
  if (!turtle) return;
  const BlockGraph& graph = *turtle;
  std::vector<double> ms;
  int stuck = 0, unknown = 0;
  double nodes = 0;
  for (auto _ : state) {
    Solver solver(graph);
    ms.clear();
    stuck = unknown = 0;
    nodes = 0;
    for (int64_t i = 0; i < kDeals; ++i) {
      const std::vector<int> faces = Deal(i);
      const double start = ThreadCpuMs();
      const SolveResult r = solver.Solve(faces);
      ms.push_back(ThreadCpuMs() - start);
      stuck += r.status == SolveStatus::Stuck;
      unknown += r.status == SolveStatus::Unknown;
      nodes += double(r.nodes);
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double m : ms) total += m;
  state.counters["mean_ms"] = total / double(ms.size());
  state.counters["p50_ms"] = sorted[sorted.size() / 2];
  state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
  state.counters["max_ms"] = sorted.back();
  state.counters["stuck"] = stuck;
  state.counters["unknown"] = unknown;
  state.counters["nodes"] = nodes / double(ms.size());
}

void BM_SolveTurtleThreads(benchmark::State& state) {
  const auto turtle = TurtleGraph(state);
  if (!turtle) return;
  const BlockGraph& graph = *turtle;
  const int threads = int(state.range(0));
  const double cpuBefore = ProcessCpuMs();
  const auto start = std::chrono::steady_clock::now();
  int64_t stuck = 0;
  for (auto _ : state) {
    stuck = 0;
    SolveBatch(graph, kDeals, Deal, {threads, Solver::kDefaultNodeLimit},
               [&](const DealAnswer& a) { stuck += a.result.status == SolveStatus::Stuck; });
  }
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ProcessCpuMs() - cpuBefore;
  const double n = double(state.iterations());
  state.counters["stuck"] = double(stuck);
  state.counters["deals/s"] = benchmark::Counter(double(kDeals) * n, benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = cpu / n;
  state.counters["cores"] = wall > 0 ? cpu / wall : 0;
}

void Threads(benchmark::internal::Benchmark* b) {
  const int cores = int(std::thread::hardware_concurrency());
  for (int t : {1, 2, 4, 8})
    if (t < cores) b->Arg(t);
  b->Arg(cores);
}

BENCHMARK(BM_SolveTurtleOneThread)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SolveTurtleThreads)
    ->Apply(Threads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
