// The in-level HUD: its texts, the time updater, the star row, the bars,
// pausing and resuming with the occasional ad, the back key and the
// automatic-shuffle banner.
#include <gtest/gtest.h>

#include "game/play/Helper.h"
#include "tests/game/play/HudFixture.h"

namespace play_test {
namespace {

struct TimeCase {
  float seconds;
  const char* shown;
};

TEST(TimeFormat, MinutesAndSecondsWithTwoDigitsAtLeast) {
  const TimeCase cases[] = {{0, "00:00"},    {9.99f, "00:09"}, {59.5f, "00:59"},
                            {60, "01:00"},   {75.9f, "01:15"}, {201.6f, "03:21"},
                            {5999, "99:59"}, {6000, "100:00"}, {60000.5f, "1000:00"},
                            {-1, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(Helper::getTimeFormat(c.seconds), c.shown) << c.seconds;
}

TEST_F(HudTest, TheTopBarNamesTheLevelAndItsAllowance) {
  LoadLevel(9003);
  model().TimeSucjection = 201.6f;
  BoardShown();
  hud_->gameObject()->SetActive(true);
  EXPECT_EQ(hud_->txtMapName->text(), "Alpha-3");
  EXPECT_EQ(hud_->txtTimeSucjection->text(), "NO ITEMS & IN 03:21");
  EXPECT_EQ(hud_->txtTime->text(), "00:00");
  EXPECT_EQ(hud_->vsStar->currentState(), 3);
}

TEST_F(HudTest, ALevelOfAnotherChapterIsNamedAfterItsOwnChapter) {
  UseChapters(kThreeChapters, 2);
  ShowLevel(9005);
  EXPECT_EQ(hud_->txtMapName->text(), "Beta-2");
}

TEST_F(HudTest, TheRunningTimeFollowsTheClockOnceASecond) {
  ShowLevel(9001);
  control().NotifyCardClick(0);  // the clock starts with the first tap
  Advance(75.9);
  Frames(2);
  EXPECT_EQ(hud_->txtTime->text(), "01:15");
  EXPECT_TRUE(hud_->timeUpdaterRunning());
}

TEST_F(HudTest, TheUpdaterTakesTheTimeStarAndTheStarRowFollows) {
  LoadLevel(9001);
  model().TimeSucjection = 10;
  BoardShown();
  hud_->gameObject()->SetActive(true);
  control().NotifyCardClick(0);
  Advance(11.5);
  Frames(2);
  EXPECT_EQ(control().GetCurrentStar(), 2);
  EXPECT_EQ(hud_->vsStar->currentState(), 2);
  control().NotifyHint_Click();
  EXPECT_EQ(hud_->vsStar->currentState(), 1);
}

TEST_F(HudTest, TheEndHidesBothBarsAndStopsTheClockDisplay) {
  ShowLevel(9001);
  Frames(40);  // the top bar slides in over 0.5 s
  EXPECT_FLOAT_EQ(hud_->rectTopRoot->anchoredPosition().y, CanvasControl::kTopShownY);
  EXPECT_EQ(hud_->vsBottom->currentState(), 1);
  SetFaces({1, 1, 2, 2});
  for (int id : {0, 1, 2, 3}) control().NotifyCardClick(id);
  ASSERT_EQ(events_->Count("OnEnd"), 1);
  EXPECT_FALSE(hud_->isShowBottom);
  EXPECT_EQ(hud_->vsBottom->currentState(), 0);
  EXPECT_FALSE(hud_->timeUpdaterRunning());
  Frames(40);
  EXPECT_FLOAT_EQ(hud_->rectTopRoot->anchoredPosition().y, CanvasControl::kTopHiddenY);
}

TEST_F(HudTest, ANotchedScreenHidesTheTopBarHigher) {
  Norvix::QEL::GameController::Instance()->RequestSetTypeIphoneX(true);
  ShowLevel(9001);
  Frames(40);
  EXPECT_FLOAT_EQ(hud_->rectTopRoot->anchoredPosition().y, CanvasControl::kTopShownYNotch);
  hud_->OnBackToHome();
  Frames(40);
  EXPECT_FLOAT_EQ(hud_->rectTopRoot->anchoredPosition().y, CanvasControl::kTopHiddenYNotch);
}

TEST_F(HudTest, TheFirstFourthAndSeventhResumeShowAnAd) {
  ShowLevel(9001);
  control().NotifyCardClick(0);
  const int adsBefore = log_.Count("AdsManager : ShowInterstitial");
  for (int i = 0; i < 7; ++i) {
    hud_->NotifyPause_Click();
    EXPECT_EQ(MenuCanvasManager::Instance()->viewState(), MenuViewState::Pause);
    hud_->Continue();
    Frames(2);  // the ad's continuation runs on a later frame
    EXPECT_EQ(MenuCanvasManager::Instance()->viewState(), MenuViewState::GamePlay)
        << "resume " << i + 1;
  }
  EXPECT_EQ(ResumeAds(), (std::vector<std::string>{"1", "0", "0", "1", "0", "0", "1"}));
  EXPECT_EQ(log_.Count("AdsManager : ShowInterstitial") - adsBefore, 3);
  EXPECT_EQ(hud_->timeCountPause, 7);
}

TEST_F(HudTest, PausingBeforeTheFirstTapLeavesTheClockWaitingAfterResume) {
  ShowLevel(9001);  // the clock is started and paused until the first tap
  hud_->NotifyPause_Click();
  hud_->Continue();
  Frames(2);
  EXPECT_TRUE(control().isPause());
  Advance(30);
  EXPECT_EQ(control().GetTimePlayed(), 0);
}

TEST_F(HudTest, PausingARunningClockStopsItAndResumingRestartsIt) {
  ShowLevel(9001);
  control().NotifyCardClick(0);
  Advance(4);
  hud_->NotifyPause_Click();
  Advance(100);  // time on the pause screen does not count
  hud_->Continue();
  Frames(2);
  EXPECT_FALSE(control().isPause());
  Advance(2);
  EXPECT_EQ(control().GetTimePlayed(), 6);
}

TEST_F(HudTest, GoingToTheBackgroundPausesOnceEvenWhenAlreadyPaused) {
  ShowLevel(9001);
  control().NotifyCardClick(0);
  app_->SetPaused(true);
  EXPECT_TRUE(hud_->isPausing);
  EXPECT_TRUE(control().isPause());
  app_->SetPaused(false);
  app_->SetPaused(true);  // the pause screen is still open
  hud_->Continue();
  Frames(2);
  EXPECT_FALSE(control().isPause()) << "a second background pause kept the clock stopped";
}

TEST_F(HudTest, TheBackKeyPausesThePlayAndResumesItFromThePauseScreen) {
  ShowLevel(9001);
  MenuCanvasManager::OnKeyBack.Raise();
  EXPECT_EQ(MenuCanvasManager::Instance()->viewState(), MenuViewState::Pause);
  EXPECT_TRUE(hud_->isPausing);
  MenuCanvasManager::OnKeyBack.Raise();
  Frames(2);
  EXPECT_EQ(MenuCanvasManager::Instance()->viewState(), MenuViewState::GamePlay);
  EXPECT_EQ(ResumeAds(), (std::vector<std::string>{"1"}));
}

TEST_F(HudTest, AHiddenHudNoLongerHearsTheBackKey) {
  ShowLevel(9001);
  hud_->gameObject()->SetActive(false);
  MenuCanvasManager::OnKeyBack.Raise();
  EXPECT_FALSE(hud_->isPausing);
  EXPECT_NE(MenuCanvasManager::Instance()->viewState(), MenuViewState::Pause);
}

TEST_F(HudTest, OnlyAnAutomaticShuffleShowsTheBannerForTheWholeAnimation) {
  ShowLevel(9001);
  engine::GameObject* banner = hud_->reshuffleGroup->gameObject();
  control().NotifyShuffle_Click();  // asked for: no banner
  EXPECT_FALSE(banner->activeSelf());
  control().NotifyAnimShuffleComplete();

  control().BeginShuffle(true);
  EXPECT_TRUE(banner->activeSelf());
  Frames(40);
  EXPECT_FLOAT_EQ(hud_->reshuffleGroup->alpha(), 1);
  control().NotifyAnimShuffleComplete();
  EXPECT_TRUE(banner->activeSelf());  // fading out
  Frames(40);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(control().ShuffleAnimComplete.Contains(hud_, &CanvasControl::ShuffleAnimComplete))
      << "the banner listens for one shuffle only";
}

TEST_F(HudTest, RestartFromThePauseScreenReportsAReplayAndReinitialisesTheHud) {
  ShowLevel(9001);
  control().NotifyHint_Click();
  ASSERT_EQ(hud_->vsStar->currentState(), 2);
  hud_->NotifyPause_Click();
  hud_->RestartWithRandom();
  EXPECT_FALSE(hud_->isPausing);
  ASSERT_TRUE(app_->RunUntil([&] { return events_->Count("InitMap(") == 2; }, 10));
  EXPECT_EQ(AnalyticsCount("replay"), 1);
  EXPECT_EQ(hud_->vsStar->currentState(), 3);
  EXPECT_EQ(MenuCanvasManager::Instance()->viewState(), MenuViewState::GamePlay);
}

TEST_F(HudTest, HomeFromThePauseScreenCountsThePauseAndGoesHome) {
  ShowLevel(9001);
  hud_->NotifyPause_Click();
  hud_->OnHome_Click(false);
  EXPECT_EQ(hud_->timeCountPause, 1);
  EXPECT_EQ(events_->lines.back(), "BackToHome");
  EXPECT_EQ(MenuCanvasManager::Instance()->viewState(), MenuViewState::Level);
  EXPECT_FALSE(log_.Contains("Not show ads!"));
}

}  // namespace
}  // namespace play_test
