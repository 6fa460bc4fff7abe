#include "game/tools/ai/WinRate.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/menus/MenuCanvasManager.h"
#include "game/play/GameControl.h"
#include "game/progress/GameConfig.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/services/Analytics.h"
#include "game/tools/ai/AIManager.h"

uint64_t WinRateGameSeed(uint64_t seed, int64_t index) {
  // splitmix64 of the pair: neighbouring games get unrelated streams.
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * uint64_t(index + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

struct Slice {
  int first = 0;  // index of the slice's first game in the batch
  int count = 0;
  WinRateResult result;
};

void PlaySlice(const WinRateOptions& options, Slice& slice, std::atomic<int>* done) {
  engine::SetLogEcho(false);
  engine::App app(engine::AppOptions::Headless());
  PlayerServices::Instance()->KeepInMemoryOnly(true);
  PlayerPrefs::UseMemoryStore(true);
  PlayerPrefs::SetInt("DoneTutorial", 1);  // a tool world is never a first run
  Analytics::SetFileOutput(false);
  GameConfig::Instance()->Init(options.groupConfig);
  MenuCanvasManager::Instance()->curChapter = GameConfig::Instance()->getGroupWithMapId(options.mapId);

  auto* ai = engine::GameObject::Create("AIManager")->AddComponent<AIManager>();
  ai->speed = 1.0f;
  ai->ipLevel = std::to_string(options.mapId);
  ai->RunCount = std::to_string(slice.count);
  ai->toolLayout = options.layout;
  const int first = slice.first;
  const int last = slice.first + slice.count;
  ai->beforeGame = [&options, first, last, done](int game) {
    if (game > 0 && done) done->fetch_add(1, std::memory_order_relaxed);
    // The batch requests one board past its last game; it is never played.
    if (first + game < last) engine::Random::Current().Seed(WinRateGameSeed(options.seed, first + game));
  };
  ai->StartBatch(options.highestLayer);
  app.RunUntil([ai] { return !ai->running(); }, int64_t(1) << 40);

  slice.result.games = slice.count;
  slice.result.wins = ai->winCount;
  slice.result.losses = ai->loseCount;
  slice.result.ok = !ai->loadFailed();
}

}  // namespace

WinRateResult RunWinRate(const WinRateOptions& options, std::atomic<int>* done) {
  const int games = std::max(0, options.games);
  const int threads = std::clamp(options.threads, 1, std::max(1, games));
  std::vector<Slice> slices(static_cast<size_t>(threads));
  for (int t = 0, next = 0; t < threads; ++t) {
    slices[size_t(t)].first = next;
    slices[size_t(t)].count = games / threads + (t < games % threads ? 1 : 0);
    next += slices[size_t(t)].count;
  }
  std::vector<std::thread> workers;
  workers.reserve(slices.size());
  for (auto& slice : slices) workers.emplace_back(PlaySlice, std::cref(options), std::ref(slice), done);
  for (auto& w : workers) w.join();

  WinRateResult total;
  total.games = games;
  for (const auto& s : slices) {
    total.wins += s.result.wins;
    total.losses += s.result.losses;
    total.ok = total.ok && s.result.ok;
  }
  return total;
}
