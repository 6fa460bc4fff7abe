// The layout generator for production: one request of 144 tiles (12 x 8
// tiles, 3 layers, mirrored both ways), 10 layouts kept, 1000 test games
// each, as `mahjong-tools generate --accept 10` runs it, on 1 thread and on
// all cores. Wall time per run, and what the process spent meanwhile:
//   cpu_ms    CPU time of all threads per run
//   cores     cpu_ms / wall time: cores actually kept busy
//   attempts  attempts until the 10th layout was kept
// BM_Attempts144 times those attempts alone, one after another as the run
// makes them: the part of a run that no thread count shortens.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/tools/generator/GenerateRun.h"

namespace {

namespace fs = std::filesystem;

const char* kTable =
    "Width\tHeight\tLevelID\tWinrate\tPercent_Odds\tPercent_stick\tAmount\tLayer\tSymmetry\n"
    "12\t8\t900\t0\t20\t60\t144\t3\t3\n";

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

void BM_Generate144(benchmark::State& state) {
  engine::SetLogEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("bench-generate-" + std::to_string(getpid()));
  fs::create_directories(dir);
  engine::platform::SetPersistentDataPath(dir / "data");
  engine::platform::WriteFileAtomic(dir / "level.txt", kTable);
  GenerateOptions options;
  options.table = dir / "level.txt";
  options.out = dir / "out";
  options.seed = 1;
  options.threads = int(state.range(0));
  options.attempts = 1000;
  options.games = 1000;
  options.accept = 10;
  int attempts = 0;
  size_t kept = 0;
  const double cpu0 = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const GenerateResult r = RunGenerate(options);
    attempts = r.attempts;
    kept = r.accepted.size();
    if (kept != 10) state.SkipWithError("fewer than 10 layouts kept");
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double n = double(state.iterations());
  state.counters["attempts"] = attempts;
  state.counters["cpu_ms"] = (CpuSeconds() - cpu0) * 1000 / n;
  state.counters["cores"] = wall > 0 ? (CpuSeconds() - cpu0) / wall : 0;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void Threads(benchmark::internal::Benchmark* b) {
  b->Arg(1);
  b->Arg(int(std::thread::hardware_concurrency()));
}

// Each attempt draws where the last one left off.
void BM_Attempts144(benchmark::State& state) {
  engine::SetLogEcho(false);
  std::vector<std::string> problems;
  const auto requests = RandomData::ReadRequests(kTable, problems);
  int attempts = 0;
  for (auto _ : state) {
    RandomMapData r = requests.at(0);
    engine::Random random;
    random.Seed(1);
    int kept = 0;
    for (attempts = 0; kept < 10 && attempts < 1000; ++attempts)
      if (RandomData::Attempt(r, random).kept) ++kept;
  }
  state.counters["attempts"] = attempts;
}

BENCHMARK(BM_Attempts144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate144)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
