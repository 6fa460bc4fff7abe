// Win-rate batches over several headless worlds: the counts depend on the
// seed only, never on how the games are shared between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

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

// A batch whose worlds give up after a bound of frames (at full speed a game
// takes little more than the frame of its load, a world's first load a few
// more to read the chapter's pack), so a game that never ends fails the test
// instead of running into the time-out.
WinRateResult PlayBatch(WinRateOptions o, std::atomic<int>* done = nullptr) {
  o.frameLimit = 3 * int64_t(o.games) + 30;
  const WinRateResult r = RunWinRate(o, done);
  EXPECT_FALSE(r.stuck) << "a game of level " << o.mapId << " did not end";
  return r;
}

TEST_F(WinRate, TheSameSeedGivesTheSameCountsOnAnyNumberOfThreads) {
  for (bool highest : {false, true}) {
    const WinRateResult one = PlayBatch(Options(5001, 24, 42, 1, highest));
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.games, 24);
    EXPECT_GE(one.wins + one.losses, 24) << "every game ends one way or both";
    for (int threads : {2, 3, 8}) {
      const WinRateResult many = PlayBatch(Options(5001, 24, 42, threads, highest));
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
  const WinRateResult r = PlayBatch(Options(5000, 10, 1, 3), &done);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(done.load(), 10);
  EXPECT_TRUE(std::filesystem::is_empty(data_.path())) << "no player file, preferences or analytics";
}

TEST_F(WinRate, ALevelThatCannotBeLoadedIsReported) {
  const WinRateResult r = PlayBatch(Options(4242, 5, 1, 2));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.wins + r.losses, 0);
}

TEST_F(WinRate, ALayoutIsPlayedWithTheToolsLoad) {
  auto o = Options(0, 12, 5, 2);
  o.layout = MapData::FromJson(engine::resources::LoadText("map/map_5000").value_or(""));
  ASSERT_NE(o.layout, nullptr);
  const WinRateResult a = PlayBatch(o);
  o.threads = 1;
  const WinRateResult b = PlayBatch(o);
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.wins, b.wins);
  EXPECT_EQ(a.losses, b.losses);
}

// A pool plays batches pushed one after another, each world going on to
// the next batch's games: every batch still gets RunWinRate's counts.
TEST_F(WinRate, APoolCountsEachBatchAsABatchOfItsOwnWould) {
  // The turtle: its random-pair games end both ways, so a game dealt
  // from another game's seed shows in the counts.
  auto layout = MapData::FromJson(engine::resources::LoadText("map/map_5269").value_or(""));
  ASSERT_NE(layout, nullptr);
  struct Case {
    uint64_t seed;
    int games, firstGame;
  };
  const Case cases[] = {{5, 12, 0}, {9, 10, 3}, {5, 12, 1}, {2, 4, 4}};
  WinRatePool pool(3, Options(0, 0, 0, 0).groupConfig);
  std::vector<std::future<WinRateResult>> pushed;
  for (const Case& c : cases) {
    auto o = Options(0, c.games, c.seed, 1);
    o.layout = layout;
    o.firstGame = c.firstGame;
    pushed.push_back(pool.Push(o));
  }
  for (size_t k = 0; k < pushed.size(); ++k) {
    SCOPED_TRACE(k);
    auto o = Options(0, cases[k].games, cases[k].seed, 1);
    o.layout = layout;
    o.firstGame = cases[k].firstGame;
    const WinRateResult alone = PlayBatch(o);
    const WinRateResult r = pushed[k].get();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.games, cases[k].games - cases[k].firstGame);
    EXPECT_EQ(r.wins, alone.wins);
    EXPECT_EQ(r.losses, alone.losses);
  }
}

TEST_F(WinRate, APoolAnswersABatchWithoutLayoutAsNotLoaded) {
  WinRatePool pool(2);
  const WinRateResult r = pool.Push(Options(5000, 4, 1, 1)).get();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.wins + r.losses, 0);
}

}  // namespace
