// Board rules on the 144-tile turtle (level 5269): a refresh, one step
// simulation, a level start, an automatic shuffle, and a whole game of
// random free pairs as the automatic player plays it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/GameModel.h"

namespace {

std::shared_ptr<MapData> Turtle() {
  engine::SetLogEcho(false);
  static std::shared_ptr<MapData> map = GameModel().getMap(5269);
  if (!map) std::abort();
  return map;
}

void BM_RefreshSlot(benchmark::State& state) {
  engine::RandomSeed(1);
  GameModel model;
  model.RandomMapData(Turtle());
  for (auto _ : state) benchmark::DoNotOptimize(model.gameBroad->RefreshSlot());
}
BENCHMARK(BM_RefreshSlot);

void BM_RandomCard(benchmark::State& state) {
  engine::RandomSeed(1);
  GameModel model;
  model.RandomMapData(Turtle());
  GameBroad& board = *model.gameBroad;
  std::vector<int> percents{100};
  for (auto _ : state) {
    CardList copy = board.listCard;
    benchmark::DoNotOptimize(board.RandomCard(percents, copy, 42, 0));
  }
}
BENCHMARK(BM_RandomCard);

void BM_LevelStart(benchmark::State& state) {
  engine::RandomSeed(1);
  GameModel model;
  auto map = Turtle();
  for (auto _ : state) benchmark::DoNotOptimize(model.RandomMapData(map));
}
BENCHMARK(BM_LevelStart);

void BM_RandomReadyCard(benchmark::State& state) {
  engine::RandomSeed(1);
  GameModel model;
  model.RandomMapData(Turtle());
  for (auto _ : state) model.RandomReadyCard();
}
BENCHMARK(BM_RandomReadyCard);

// Start, then random free pairs until the board is empty or stuck (stuck
// boards are shuffled, as the controller does while more than one tile is free).
void BM_WholeGame(benchmark::State& state) {
  engine::RandomSeed(1);
  GameModel model;
  auto map = Turtle();
  for (auto _ : state) {
    model.RandomMapData(map);
    bool shuffle = false;
    while (!model.IsEnd()) {
      const auto& pairs = model.getListCanMatch();
      if (pairs.size() < 2) {
        if (model.GetCardAvailableCount() <= 1) break;
        model.RandomReadyCard();
        if (model.getListCanMatch().size() < 2) break;
        continue;
      }
      const size_t e = size_t(engine::RandomRange(0, int(pairs.size()))) & ~size_t(1);
      model.CheckAndRemoveMatched(pairs[e], pairs[e + 1], shuffle);
    }
  }
}
BENCHMARK(BM_WholeGame);

}  // namespace
