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
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
