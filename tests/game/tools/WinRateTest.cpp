// Win-rate batches over several headless worlds: the counts depend on the
// seed only, never on how the games are shared between threads.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/assets/BuiltinResources.h"
#include "game/tools/ai/WinRate.h"
#include "tests/support/TempDir.h"

namespace {

class WinRate : public testing_support::PersistentDataTest {};

WinRateOptions Options(int mapId, int games, uint64_t seed, int threads, bool highest = false) {
  WinRateOptions o;
  o.mapId = mapId;
  o.games = games;
  o.seed = seed;
  o.threads = threads;
  o.highestLayer = highest;
  o.groupConfig = engine::resources::LoadText("groupconfig").value_or("");
  return o;
}

TEST_F(WinRate, TheSameSeedGivesTheSameCountsOnAnyNumberOfThreads) {
  for (bool highest : {false, true}) {
    const WinRateResult one = RunWinRate(Options(5001, 24, 42, 1, highest));
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.games, 24);
    EXPECT_GE(one.wins + one.losses, 24) << "every game ends one way or both";
    for (int threads : {2, 3, 8}) {
      const WinRateResult many = RunWinRate(Options(5001, 24, 42, threads, highest));
      EXPECT_EQ(many.wins, one.wins) << threads << " threads, highest " << highest;
      EXPECT_EQ(many.losses, one.losses) << threads << " threads, highest " << highest;
    }
  }
}

TEST_F(WinRate, GameSeedsDependOnTheBatchSeedAndTheGame) {
  EXPECT_EQ(WinRateGameSeed(7, 3), WinRateGameSeed(7, 3));
  EXPECT_NE(WinRateGameSeed(7, 3), WinRateGameSeed(7, 4));
  EXPECT_NE(WinRateGameSeed(7, 3), WinRateGameSeed(8, 3));
}

TEST_F(WinRate, ProgressCountsEveryGameAndTheToolWorldsLeaveNoFiles) {
  std::atomic<int> done{0};
  const WinRateResult r = RunWinRate(Options(5000, 10, 1, 3), &done);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(done.load(), 10);
  EXPECT_TRUE(std::filesystem::is_empty(data_.path())) << "no player file, preferences or analytics";
}

TEST_F(WinRate, ALevelThatCannotBeLoadedIsReported) {
  const WinRateResult r = RunWinRate(Options(4242, 5, 1, 2));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.wins + r.losses, 0);
}

TEST_F(WinRate, ALayoutIsPlayedWithTheToolsLoad) {
  auto o = Options(0, 12, 5, 2);
  o.layout = MapData::FromJson(engine::resources::LoadText("map/map_5000").value_or(""));
  ASSERT_NE(o.layout, nullptr);
  const WinRateResult a = RunWinRate(o);
  o.threads = 1;
  const WinRateResult b = RunWinRate(o);
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.wins, b.wins);
  EXPECT_EQ(a.losses, b.losses);
}

}  // namespace
