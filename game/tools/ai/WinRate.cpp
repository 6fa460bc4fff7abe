#include "game/tools/ai/WinRate.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/play/GameControl.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/GameConfig.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/services/Analytics.h"
#include "game/tools/ai/AIManager.h"

uint64_t WinRateGameSeed(uint64_t seed, int64_t index) { return engine::BatchSeed(seed, index); }

namespace {

// The batch's games are handed out one at a time, so a worker that runs
// slower (its core shared with other work) plays fewer games instead of
// holding up the whole batch. The counter sits on a cache line of its own.
struct alignas(64) Dealer {
  std::atomic<int> next{0};
  int games = 0;
};

// What one world played; each on its own cache line.
struct alignas(64) WorkerResult {
  WinRateResult result;
};

void PlayWorker(const WinRateOptions& options, Dealer& dealer, WorkerResult& out,
                std::atomic<int>* done) {
  engine::SetLogEcho(false);
  engine::App app(engine::AppOptions::Headless());
  PlayerServices::Instance()->KeepInMemoryOnly(true);
  PlayerPrefs::UseMemoryStore(true);
  PlayerPrefs::SetInt(PlayerPrefs::Keys::DoneTutorial, 1);  // a tool world is never a first run
  Analytics::SetFileOutput(false);
  GameConfig::Instance()->Init(options.groupConfig);
  CurrentChapter::Set(GameConfig::Instance()->getGroupWithMapId(options.mapId));

  auto* ai = engine::GameObject::Create("AIManager")->AddComponent<AIManager>();
  ai->speed = 1.0f;
  ai->ipLevel = std::to_string(options.mapId);
  ai->RunCount = std::to_string(dealer.games);  // at most; the dealer ends it sooner
  ai->toolLayout = options.layout;
  int played = 0;
  ai->beforeGame = [&options, &dealer, &played, done](int pass) {
    if (pass > 0 && done) done->fetch_add(1, std::memory_order_relaxed);
    const int game = dealer.next.fetch_add(1, std::memory_order_relaxed);
    if (game >= dealer.games) return false;
    // Each game draws from its own seed, whichever world plays it.
    engine::Random::Current().Seed(WinRateGameSeed(options.seed, game));
    ++played;
    return true;
  };
  ai->StartBatch(options.highestLayer);
  const int64_t limit = options.frameLimit > 0 ? options.frameLimit : int64_t(1) << 40;
  out.result.stuck = !app.RunUntil([ai] { return !ai->running(); }, limit);

  out.result.games = played;
  out.result.wins = ai->winCount;
  out.result.losses = ai->loseCount;
  out.result.ok = !ai->loadFailed();
}

}  // namespace

WinRateResult RunWinRate(const WinRateOptions& options, std::atomic<int>* done) {
  const int games = std::max(0, options.games);
  const int first = std::clamp(options.firstGame, 0, games);
  const int threads = std::clamp(options.threads, 1, std::max(1, games - first));
  Dealer dealer;
  dealer.games = games;
  dealer.next = first;
  std::vector<WorkerResult> results(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  workers.reserve(results.size());
  for (auto& r : results)
    workers.emplace_back(PlayWorker, std::cref(options), std::ref(dealer), std::ref(r), done);
  for (auto& w : workers) w.join();

  WinRateResult total;
  total.games = games - first;
  for (const auto& r : results) {
    total.wins += r.result.wins;
    total.losses += r.result.losses;
    total.ok = total.ok && r.result.ok;
    total.stuck = total.stuck || r.result.stuck;
  }
  return total;
}
