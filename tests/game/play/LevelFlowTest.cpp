// Loading levels: the whole level to its end, the interstitial count, the
// next level across chapters, failed layouts, the tutorial, restart, home,
// and the tools' scenes.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/progress/PlayerServices.h"
#include "tests/game/play/PlayFixture.h"

namespace play_test {
namespace {

class LevelFlow : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    UseChapters(kChapters, 1);
    AddLayout(9001, kFourApart);
    AddLayout(9002, kFourApart);
    AddLayout(9003, kTwoTowers);
    AddLayout(9004, kOneTower);
  }
};

TEST_F(LevelFlow, AWholeLevelEndsWithItsResultInThePlayerFile) {
  LoadLevel(9001);
  EXPECT_TRUE(log_.Contains("Load map: 9001  Alpha"));
  EXPECT_EQ(events_->lines, (std::vector<std::string>{"CleanMap", "InitMap(9001,4)"}));
  BoardShown();
  SetFaces({1, 1, 2, 2});

  Advance(3);  // the board is shown, the clock waits for the first tap
  control().NotifyCardClick(0);
  Advance(2.5);
  control().NotifyCardClick(1);
  Advance(3);
  control().NotifyCardClick(2);
  control().NotifyCardClick(3);

  EXPECT_EQ(events_->lines.back(), "OnEnd");
  EXPECT_EQ(events_->Count("OnEnd"), 1);
  EXPECT_EQ(
      PlayerFileText(),
      R"({"CurrentMusicBG":1,"CurrentTileSet":3,"CurrentBackround":0,"isMusicOn":true,)"
      R"("isAudioOn":true,"ListChapter":[{"ChapterId":1,"isCompleted":false,"lastMapPlayed":5}],)"
      R"("listLevel":[{"MapId":9001,"Time":5.0,"Star":3}]})");
  const auto lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("event":"level_start","params":{"level_name":"Alpha_9001"})"),
            std::string::npos);
  EXPECT_NE(lines[1].find(R"("event":"level_end","params":{"level_name":"Alpha_9001","star":"3"})"),
            std::string::npos);
}

TEST_F(LevelFlow, LoadingRemembersTheLevelInTheChapterRecord) {
  auto chapter = PlayerServices::Instance()->GetChapter(1);  // the level list made it
  LoadLevel(9002);
  EXPECT_EQ(chapter->lastMapPlayed, 9002);
}

struct AdCase {
  const char* story;
  int stored;  // "PLAY_NEXT_MAP" before the load; INT_MIN = absent
  bool ad;
  int after;
};
void PrintTo(const AdCase& c, std::ostream* os) {
  *os << c.story;
}

class InterstitialCount : public LevelFlow, public ::testing::WithParamInterface<AdCase> {};

TEST_P(InterstitialCount, ShowsAnAdOnlyPastOne) {
  const AdCase& c = GetParam();
  if (c.stored != INT_MIN) engine::Prefs::SetInt("PLAY_NEXT_MAP", c.stored);
  LoadLevel(9001);  // with or without an ad, the level loads
  EXPECT_EQ(log_.Count("AdsManager : ShowInterstitial"), c.ad ? 1 : 0);
  EXPECT_EQ(engine::Prefs::GetInt("PLAY_NEXT_MAP", 99), c.after);
}

INSTANTIATE_TEST_SUITE_P(Values, InterstitialCount,
                         ::testing::Values(AdCase{"fresh install", INT_MIN, false, -1},
                                           AdCase{"-2", -2, false, -1}, AdCase{"-1", -1, false, 0},
                                           AdCase{"0", 0, false, 1}, AdCase{"1", 1, true, 0},
                                           AdCase{"a large count", 7, true, 0}));

TEST_F(LevelFlow, FromAFreshInstallTheFirstAdComesAtTheFourthLoadThenEverySecond) {
  std::vector<int> adAt;
  for (int load = 1; load <= 8; ++load) {
    const int before = log_.Count("AdsManager : ShowInterstitial");
    LoadLevel(9001);
    if (log_.Count("AdsManager : ShowInterstitial") > before) adAt.push_back(load);
  }
  EXPECT_EQ(adAt, (std::vector<int>{4, 6, 8}));
}

TEST_F(LevelFlow, TheLevelLoadsOnALaterFrame) {
  control().NotifyLoadMap(9001);
  EXPECT_TRUE(events_->lines.empty()) << "nothing happens inside the call";
  Frames(1);
  EXPECT_EQ(events_->lines, (std::vector<std::string>{"CleanMap"})) << "the layout is asked for";
  ASSERT_TRUE(app_->RunUntil([&] { return events_->Count("InitMap(9001") == 1; }, 60));
}

struct NextLevelCase {
  const char* story;
  int from;
  int expected;  // 0: nothing is loaded
  int chapterAfter;
};
void PrintTo(const NextLevelCase& c, std::ostream* os) {
  *os << c.story;
}

class NextLevel : public LevelFlow, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevel, FollowsTheOrderOfPlayAcrossChapters) {
  const NextLevelCase& c = GetParam();
  UseChapters(kChapters, GameConfig::Instance()->getGroupWithMapId(c.from)->Id);
  LoadLevel(c.from);
  events_->Clear();
  log_.Clear();
  control().NotifyLoadNextMap();
  Frames(2);
  if (c.expected) {
    app_->RunUntil([&] { return events_->Count("InitMap(") > 0; }, 60);
    EXPECT_EQ(events_->Count("InitMap(" + std::to_string(c.expected) + ","), 1);
  } else {
    EXPECT_TRUE(events_->lines.empty());
    EXPECT_FALSE(log_.Contains("Load map: "));
  }
  EXPECT_EQ(CurrentChapter::Get()->Id, c.chapterAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevel,
    ::testing::Values(NextLevelCase{"inside a chapter", 9001, 9002, 1},
                      NextLevelCase{"past a chapter's last level", 9002, 9003, 2},
                      NextLevelCase{"the last level of the last chapter", 9004, 0, 2}));

TEST_F(LevelFlow, AMissingLayoutSendsTheMenusBackAndLaterLoadsWork) {
  control().NotifyLoadMap(9999);
  ASSERT_TRUE(app_->RunUntil([&] { return events_->Has("BackToHome"); }, 60));
  EXPECT_FALSE(control().loadingMap);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Load map failed: 9999"));
  EXPECT_EQ(events_->lines, (std::vector<std::string>{"CleanMap", "BackToHome"}));
  LoadLevel(9001);
}

TEST_F(LevelFlow, ALayoutThatIsNotJsonIsAFailedLoadToo) {
  UseChapters("Alpha\n9001\n9005\n", 1);
  AddLayoutText(9005, "{\"Positions\":[1,");
  control().NotifyLoadMap(9005);
  ASSERT_TRUE(app_->RunUntil([&] { return events_->Has("BackToHome"); }, 60));
  EXPECT_FALSE(control().loadingMap);
  EXPECT_EQ(events_->Count("BackToHome"), 1);
  EXPECT_EQ(events_->Count("InitMap("), 0);
  LoadLevel(9001);
}

TEST_F(LevelFlow, AChaptersLayoutsAreKeptInMemoryOnceRead) {
  LoadLevel(9001);
  const auto firstLayout = model().curMapData;
  std::filesystem::remove_all(share_.path() / "Resources" / "ab");  // no pack left to read
  LoadLevel(9001);  // the same chapter: answered from memory
  EXPECT_NE(model().curMapData, firstLayout) << "each level gets its own layout record";
  EXPECT_EQ(model().curMapData->Positions.size(), 4u);

  UseChapters(kChapters, 2);  // another chapter's pack replaces the kept one
  std::filesystem::remove_all(share_.path() / "Resources" / "ab");
  events_->Clear();
  control().NotifyLoadMap(9001);
  ASSERT_TRUE(app_->RunUntil([&] { return events_->Has("BackToHome"); }, 60));
  EXPECT_EQ(events_->lines, (std::vector<std::string>{"CleanMap", "BackToHome"}));
}

TEST_F(LevelFlow, RestartDealsAgainWithFreshStars) {
  LoadLevel(9001);
  BoardShown();
  control().NotifyHint_Click();
  ASSERT_EQ(control().GetCurrentStar(), 2);
  events_->Clear();
  control().NotifyRestart(false);
  EXPECT_EQ(events_->lines, (std::vector<std::string>{"OnStarChanged"}));
  Frames(1);
  EXPECT_EQ(events_->Count("InitMap(9001"), 1);
  EXPECT_EQ(control().GetCurrentStar(), 3);
  EXPECT_FALSE(control().wasUsedHint);
  EXPECT_FALSE(control().started) << "the new board starts its own clock";
}

TEST_F(LevelFlow, HomeCleansTheBoardThenGoesBack) {
  LoadLevel(9001);
  events_->Clear();
  control().NotifyHome_Click();
  EXPECT_EQ(events_->lines, (std::vector<std::string>{"CleanMap", "BackToHome"}));
}

TEST_F(LevelFlow, TheToolsLoadIsImmediateAndUncounted) {
  engine::Prefs::SetInt("PLAY_NEXT_MAP", 1);
  auto map = MapData::FromJson(LayoutJson(77, kFourApart));
  control().NotifyLoadMap(map, false);
  EXPECT_EQ(events_->lines, (std::vector<std::string>{"CleanMap", "InitMap(0,4)"}));
  EXPECT_EQ(engine::Prefs::GetInt("PLAY_NEXT_MAP"), 1);
  EXPECT_FALSE(log_.Contains("AdsManager : ShowInterstitial"));
  EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(LevelFlow, TheGameplayTutorialIsOfferedInOneRunOnly) {
  engine::Prefs::SetInt("DoneTutorial", 0);
  EXPECT_TRUE(control().IsTutorial());
  EXPECT_EQ(engine::Prefs::GetInt("DoneTutorial"), 1) << "stored at the first read";
  EXPECT_TRUE(control().IsTutorial()) << "still due for the rest of this run";

  LoadLevel(9001);
  control().NotifyCountDownTime();
  EXPECT_FALSE(control().started) << "the tutorial starts the clock itself";
  control().NotifyHint_Click();
  EXPECT_EQ(control().GetCurrentStar(), 3) << "the tutorial's hint is free";

  control().NotifyCompleteTutorial();
  EXPECT_TRUE(events_->Has("OnTutorialDone"));
  EXPECT_FALSE(control().IsTutorial());
  EXPECT_TRUE(control().started);
  const auto lines = AnalyticsLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(R"("event":"finish_tutorial","params":{})"), std::string::npos);

  // The next run.
  events_.reset();
  app_.reset();
  app_ = std::make_unique<engine::App>(engine::AppOptions::Headless());
  EXPECT_FALSE(GameControl::Instance()->IsTutorial());
}

TEST_F(LevelFlow, LookChangesAreStoredThenAnnounced) {
  control().NotifyBgChanged(4);
  control().NotifyTilesetChanged(2);
  PlayerServices::Instance()->CurrentAudioIndex(2);
  EXPECT_EQ(events_->lines,
            (std::vector<std::string>{"OnBgChanged", "OnTilesetChanged", "OnBGMusicChanged"}));
  const std::string file = PlayerFileText();
  EXPECT_NE(file.find(R"("CurrentMusicBG":2,"CurrentTileSet":2,"CurrentBackround":4)"),
            std::string::npos);
}

TEST_F(LevelFlow, TheToolsScenesOpenAndTheirLevelFollowsHalfASecondLater) {
  for (const char* name : {"SampleScene", "Tools", "AI"})
    engine::SceneManager::RegisterScene(name, [](engine::Scene) {});

  control().PlayGame(9002);
  EXPECT_EQ(control().lastEditMap, 9002);
  Frames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SampleScene");
  EXPECT_EQ(events_->Count("InitMap("), 0);
  app_->RunFor(0.4);
  EXPECT_EQ(events_->Count("CleanMap"), 0) << "the level is asked for half a second later";
  EXPECT_TRUE(app_->RunUntil([&] { return events_->Count("InitMap(9002") == 1; }, 60));

  control().LoadTool();
  Frames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Tools");
  EXPECT_FALSE(events_->Has("LoadToolMap(9002)"));
  app_->RunFor(0.6);
  EXPECT_TRUE(events_->Has("LoadToolMap(9002)"));

  control().LoadAI();
  Frames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "AI");
}

}  // namespace
}  // namespace play_test

namespace play_test {

TEST_F(LevelFlow, FinishingAtOnceCountsTheLevelOnceAndRecordsItAsWon) {
  LoadLevel(9001);
  BoardShown();
  control().Complete();
  EXPECT_TRUE(model().IsEnd());
  EXPECT_EQ(events_->Count("OnEnd"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("KEY_MAP_9001", 0), 1);
  EXPECT_EQ(engine::Prefs::GetInt("KEY_LEVEL_UNLOCKED", 0), 1);
  EXPECT_NE(PlayerFileText().find(R"({"MapId":9001,)"), std::string::npos);

  LoadLevel(9001);  // a second instant finish of the same level counts nothing more
  control().Complete();
  EXPECT_EQ(engine::Prefs::GetInt("KEY_LEVEL_UNLOCKED", 0), 1);
}

}  // namespace play_test
