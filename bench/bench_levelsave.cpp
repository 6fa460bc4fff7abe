// Keeping the level in play, as each move does: the 144-tile layout (map
// 5269) part played, its board captured and the kept level written out
// (atomically, synced to disk) in a temporary folder. BM_KeepText is the
// capture and the text alone; BM_KeepWrite/0 what a move costs the frame
// (the write goes on off the frame), BM_KeepWrite/1 the whole save until
// it is on disk. Counters, in ms: the median and largest, and the text's
// size in bytes.
//
//   cmake --build --preset release --target bench_levelsave && build/release/bin/bench_levelsave
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/WriteQueue.h"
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

// range(0) 0: what the frame pays (the write itself goes on off the frame);
// 1: until the file is on disk, synced.
void BM_KeepWrite(benchmark::State& state) {
  const bool untilOnDisk = state.range(0) != 0;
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
    if (untilOnDisk) engine::platform::WaitForWrites();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    // Moves come a few hundred milliseconds apart, not back to back.
    if (!untilOnDisk) {
      state.PauseTiming();
      engine::platform::WaitForWrites();
      state.ResumeTiming();
    }
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeepWrite)->Arg(0)->Arg(1)->Iterations(200);

}  // namespace
