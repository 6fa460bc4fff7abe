// Keeping the level in play, as each move does: the 144-tile layout (map
// 5269) part played, its board captured and the kept level written out
// (atomically, synced to disk) in a temporary folder. BM_KeepText is the
// capture and the text alone; BM_KeepWrite the whole save. Counters, in
// ms: the median and largest save, and the text's size in bytes.
//
//   cmake --build --preset release --target bench_levelsave && build/release/bin/bench_levelsave
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/play/LevelSave.h"

namespace {

// Level 5269 dealt, twenty pairs matched.
SavedLevel PartPlayed(GameModel& model) {
  SavedLevel level;
  auto map = model.getMap(5269);
  if (!map) return level;
  model.RandomMapData(map);
  level.deal = BoardState::Capture(model);
  for (int pair = 0; pair < 20; ++pair) {
    const std::vector<int> free = model.getListCanMatch();
    if (free.size() < 2) break;
    bool noPair = false;
    model.CheckAndRemoveMatched(free[0], free[1], noPair);
  }
  level.MapId = 5269;
  level.started = true;
  level.time = 83.25f;
  return level;
}

void BM_KeepText(benchmark::State& state) {
  GameModel model;
  SavedLevel level = PartPlayed(model);
  if (level.deal.tiles.empty()) return state.SkipWithError("no layout 5269");
  size_t bytes = 0;
  for (auto _ : state) {
    level.board = BoardState::Capture(model);
    const std::string text = engine::serial::ToJson(level);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_KeepText);

void BM_KeepWrite(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "mahjong-bench-levelsave";
  engine::platform::SetPersistentDataPath(dir);
  GameModel model;
  SavedLevel level = PartPlayed(model);
  if (level.deal.tiles.empty()) return state.SkipWithError("no layout 5269");
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    level.board = BoardState::Capture(model);
    LevelSave::Write(level);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeepWrite)->Iterations(200);

}  // namespace
