// The statistics file: games played and won, best and average winning
// time and the longest run of wins, per level and overall; kept across
// runs in its own file, a bad one moved aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/progress/PlayerStatistics.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

// A result: a winning time, or a loss (negative).
struct StreakCase {
  const char* story;
  std::vector<float> results;
  int played, won;
  float best, average;
  int streak, longest;
};
void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.story; }

class Figures : public ::testing::TestWithParam<StreakCase> {};

TEST_P(Figures, FollowEveryGame) {
  const StreakCase& c = GetParam();
  GameStatistics s;
  for (float r : c.results) r < 0 ? s.Lost() : s.Won(r);
  EXPECT_EQ(s.played, c.played);
  EXPECT_EQ(s.won, c.won);
  EXPECT_FLOAT_EQ(s.bestTime, c.best);
  EXPECT_FLOAT_EQ(s.AverageTime(), c.average);
  EXPECT_EQ(s.streak, c.streak);
  EXPECT_EQ(s.longestStreak, c.longest);
}

INSTANTIATE_TEST_SUITE_P(
    Games, Figures,
    ::testing::Values(StreakCase{"none", {}, 0, 0, -1, -1, 0, 0},
                      StreakCase{"one loss", {-1}, 1, 0, -1, -1, 0, 0},
                      StreakCase{"a loss breaks the run", {90, 80, -1, 100, 70, 60}, 6, 5, 60, 80,
                                 3, 3},
                      StreakCase{"the longest run stays after a loss", {50, 70, 60, -1, 40}, 5, 4,
                                 40, 55, 1, 3},
                      StreakCase{"a tie keeps the best", {75, 75}, 2, 2, 75, 75, 2, 2}));

class StatisticsFile : public testing_support::PersistentDataTest {
 protected:
  void SetUp() override {
    PersistentDataTest::SetUp();
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
  }
  void TearDown() override {
    app_.reset();
    PersistentDataTest::TearDown();
  }
  void Restart() {
    app_.reset();
    app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
  }
  PlayerStatistics& stats() { return *PlayerStatistics::Instance(); }
  std::unique_ptr<engine::App> app_;
};

TEST_F(StatisticsFile, CountsPerLevelAndOverallAcrossRuns) {
  stats().RecordWin(5000, 90);
  stats().RecordLoss(5001);
  stats().RecordWin(5000, 80);
  Restart();
  const StatisticsRecord& r = stats().record();
  EXPECT_EQ(r.overall.played, 3);
  EXPECT_EQ(r.overall.won, 2);
  EXPECT_EQ(r.overall.streak, 1) << "the loss on 5001 broke the overall run";
  ASSERT_TRUE(r.Level(5000));
  EXPECT_EQ(r.Level(5000)->longestStreak, 2) << "but not the run on 5000";
  EXPECT_FLOAT_EQ(r.Level(5000)->bestTime, 80);
  EXPECT_FLOAT_EQ(r.Level(5000)->AverageTime(), 85);
  ASSERT_TRUE(r.Level(5001));
  EXPECT_EQ(r.Level(5001)->won, 0);
  EXPECT_EQ(r.Level(5002), nullptr);
  EXPECT_EQ(ReadAll(PlayerStatistics::FilePath()).substr(0, 22), R"({"overall":{"played":3)");
}

TEST_F(StatisticsFile, ABadFileIsMovedAsideAndCountingStartsAgain) {
  for (const char* text : {"{not json", R"({"overall":{"played":1,"won":2}})"}) {
    WriteAll(PlayerStatistics::FilePath(), text);
    Restart();
    engine::LogCapture log;
    EXPECT_EQ(stats().record().overall.played, 0) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Statistics file ")) << text;
    EXPECT_EQ(ReadAll(PlayerStatistics::FilePath().string() + ".bad"), text);
    stats().RecordWin(5000, 60);  // and the next game writes a good file
    EXPECT_EQ(ReadAll(PlayerStatistics::FilePath()).substr(0, 22), R"({"overall":{"played":1)");
  }
}

}  // namespace
