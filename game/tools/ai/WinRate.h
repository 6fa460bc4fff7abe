// Win-rate estimation for level designers: plays a level many times with
// the automatic player, each game in a headless world on a worker thread,
// as fast as the CPU allows. The worlds take the batch's games one at a
// time. Game i draws from its own seed (derived from the batch seed and i),
// so the counts do not depend on how many threads share the work nor on
// which of them plays which game.
//
// Tool worlds keep player results and preferences in memory and send no
// analytics: estimating a level never touches the player's own data.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/board/MapData.h"

struct WinRateOptions {
  int games = 100;
  // Games firstGame to games - 1 are played (the ones before were played
  // elsewhere); each keeps the seed of its index.
  int firstGame = 0;
  bool highestLayer = false;  // false: random pairs
  uint64_t seed = 1;
  int threads = 1;
  // What to play: a level of the shipped chapters by id, or (when set) a
  // layout, dealt with the tools' load.
  int mapId = 0;
  std::shared_ptr<MapData> layout;
  // The layout's steps are first dealt as the tools' load deals a first
  // game (from its ViewUnlockPercents, with the seed of game 0); the
  // games then start from those steps. WinRatePool only.
  bool dealSteps = false;
  // The chapter table the worlds read (the level's chapter becomes the
  // current chapter, as if chosen in the menus).
  std::string groupConfig;
  // Frames each world may run before it gives up on a game that never ends
  // (the batch is then reported stuck); 0 for no limit.
  int64_t frameLimit = 0;
};

struct WinRateResult {
  int games = 0;
  int wins = 0;    // games that ended with the board cleared
  int losses = 0;  // games that ended with no free pair left
  bool ok = true;  // false when the level could not be loaded
  bool stuck = false;  // a world gave up at the frame limit
  // A game whose last match leaves at most one free tile ends both ways, so
  // wins + losses may exceed games.
  double winPercent() const { return games ? wins * 100.0 / games : 0; }
  double losePercent() const { return games ? losses * 100.0 / games : 0; }
};

// The seed of game `index` of a batch seeded with `seed`.
uint64_t WinRateGameSeed(uint64_t seed, int64_t index);

// Runs the batch; `done` (when given) is raised from the workers as games
// finish, with the number of games finished so far.
WinRateResult RunWinRate(const WinRateOptions& options, std::atomic<int>* done = nullptr);

// Worker worlds that live as long as the pool and play the games of every
// batch pushed to them, in the order pushed: a run that tests one layout
// after another (the generator) builds its worlds once, and a worker that
// is done with one batch's games takes the next batch's at once instead of
// waiting for the slowest world of the first. Each game keeps the seed of
// its index within its batch, so the counts equal RunWinRate's.
class WinRatePool {
 public:
  WinRatePool(int threads, std::string groupConfig = {});
  ~WinRatePool();  // plays what was pushed, then ends the worlds
  WinRatePool(const WinRatePool&) = delete;
  WinRatePool& operator=(const WinRatePool&) = delete;

  // Games options.firstGame to options.games - 1 of options.layout, with
  // random pairs, as if level options.mapId; options.threads and
  // groupConfig are the pool's.
  std::future<WinRateResult> Push(const WinRateOptions& options);

  struct Batch;
  struct Game {
    std::shared_ptr<Batch> batch;
    int index = 0;
  };

 private:
  std::optional<Game> Take();  // blocks until a game or the end comes
  void Work();

  std::string groupConfig_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Batch>> batches_;  // with games not yet handed out
  bool closed_ = false;
  std::vector<std::thread> workers_;
};
