// Every row of the menus' transition table, once: from a screen reached as
// a player reaches it, the row's trigger leads to the row's screen (or
// popup) with the row's side effects. Then the banner per screen.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "game/menus/MenuViewState.h"
#include "game/play/GameControl.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/PlayerServices.h"
#include "game/services/AdsManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using menu_test::MenuTest;
using V = MenuViewState;

struct Row {
  const char* name;
  std::function<void(MenuTest&)> reach;    // to the row's From
  std::function<void(MenuTest&)> trigger;  // the row's trigger (empty: reaching is it)
  V want;
  PopupState popup = PopupState::None;
  std::function<void(MenuTest&)> check;  // the row's side effects
};

class Transitions : public MenuTest, public testing::WithParamInterface<Row> {};

TEST_P(Transitions, LeadToTheirScreenWithTheirSideEffects) {
  const Row& row = GetParam();
  row.reach(*this);
  if (HasFatalFailure()) return;
  if (row.trigger) row.trigger(*this);
  Frames(3);
  EXPECT_EQ(ToString(Screen()), ToString(row.want));
  EXPECT_EQ(ToString(Popup()), ToString(row.popup));
  if (row.check) row.check(*this);
}

const Row kRows[] = {
    {"StartUpLaterRunShowsTheTitle", [](MenuTest& t) { t.StartGame(); }, nullptr, V::ClickToPlay,
     PopupState::None, nullptr},
    {"StartUpFirstRunPlaysTheTutorialOnChapterOnesFirstLevel",
     [](MenuTest& t) {
       t.StartGame({.firstRun = true, .customisationDone = false});
       ASSERT_TRUE(t.WaitScreen(V::Tutorial, 120));
     },
     nullptr, V::Tutorial, PopupState::None,
     [](MenuTest&) {
       EXPECT_EQ(GameControl::Instance()->GetCurrentMapId(), 5000);
       EXPECT_EQ(CurrentChapter::Get()->Id, 1);
       EXPECT_EQ(PlayerServices::Instance()->CurrentTileSetId(), 3);
     }},
    {"PlayOnTheTitleOpensTheChapters",
     [](MenuTest& t) {
       t.StartGame();
       t.Frames(30);
     },
     [](MenuTest& t) { t.Tap("Play"); }, V::Chapter, PopupState::None,
     [](MenuTest&) { EXPECT_TRUE(MenuTest::IsChapterFlag()); }},
    {"TheSettingsButtonOpensSettings", [](MenuTest& t) { t.ToLevels(1); },
     [](MenuTest& t) { t.Menu()->OnInfoClick(); }, V::Settings, PopupState::None, nullptr},
    {"AChapterTappedOpensItsLevels", [](MenuTest& t) { t.ToChapters(); },
     [](MenuTest& t) { t.Tap("Nightlife"); }, V::Level, PopupState::None,
     [](MenuTest&) {
       EXPECT_EQ(CurrentChapter::Get()->GroupName, "Nightlife");
       EXPECT_FALSE(MenuTest::IsChapterFlag());
       EXPECT_TRUE(MenuTest::IsSelectLevelFlag());
     }},
    {"BackOnTheChaptersAsksToQuit", [](MenuTest& t) { t.ToChapters(); },
     [](MenuTest& t) { t.Back(); }, V::Chapter, PopupState::Exit, nullptr},
    {"BackOnTheLevelsReturnsToTheChapters", [](MenuTest& t) { t.ToLevels(1); },
     [](MenuTest& t) { t.Back(); }, V::Chapter, PopupState::None,
     [](MenuTest&) { EXPECT_TRUE(MenuTest::IsChapterFlag()); }},
    {"ALevelLoadedShowsTheGame", [](MenuTest& t) { t.ToLevels(1); },
     [](MenuTest& t) {
       GameControl::Instance()->NotifyLoadMap(5001);
       ASSERT_TRUE(t.WaitScreen(V::GamePlay, 120));
     },
     V::GamePlay, PopupState::None, [](MenuTest&) { EXPECT_FALSE(MenuTest::IsSelectLevelFlag()); }},
    {"TheTutorialsEndShowsTheGame",
     [](MenuTest& t) {
       t.StartGame({.firstRun = true, .customisationDone = false});
       ASSERT_TRUE(t.WaitScreen(V::Tutorial, 120));
     },
     [](MenuTest&) { GameControl::Instance()->NotifyCompleteTutorial(); }, V::GamePlay,
     PopupState::None, nullptr},
    {"PauseShowsThePauseScreen", [](MenuTest& t) { t.ToLevel(5000); },
     [](MenuTest& t) { t.Tap("Pause"); }, V::Pause, PopupState::None, nullptr},
    {"ContinueReturnsToTheGame",
     [](MenuTest& t) {
       t.ToLevel(5000);
       t.Tap("Pause");
     },
     [](MenuTest& t) {
       t.Tap("Continue");
       t.Frames(3);
     },
     V::GamePlay, PopupState::None, nullptr},
    {"HomeShowsTheLevels", [](MenuTest& t) { t.ToLevel(5000); },
     [](MenuTest& t) {
       t.Tap("Pause");
       t.Tap("Home");
     },
     V::Level, PopupState::None, [](MenuTest&) { EXPECT_TRUE(MenuTest::IsSelectLevelFlag()); }},
    {"AClearedLevelShowsTheEndASecondLater", [](MenuTest& t) { t.ToLevel(5000); },
     [](MenuTest& t) {
       GameControl::Instance()->Complete();
       t.Run(0.95);
       EXPECT_EQ(t.Menu()->viewState(), V::GamePlay);
       t.Run(0.1);
     },
     V::End, PopupState::None, nullptr},
    {"BackOnTheEndScreenAsksToQuit",
     [](MenuTest& t) {
       t.ToLevel(5000);
       GameControl::Instance()->Complete();
       t.Run(1.2);
     },
     [](MenuTest& t) { t.Back(); }, V::End, PopupState::Exit, nullptr},
    {"SettingsFromTheChaptersGoBackToThem",
     [](MenuTest& t) {
       t.ToChapters();
       t.Menu()->OnInfoClick();
       t.Frames(3);
     },
     [](MenuTest& t) { t.Back(); }, V::Chapter, PopupState::None, nullptr},
    {"SettingsFromTheLevelsGoBackToThem",
     [](MenuTest& t) {
       t.ToLevels(2);
       t.Menu()->OnInfoClick();
       t.Frames(3);
     },
     [](MenuTest& t) { t.Back(); }, V::Level, PopupState::None, nullptr},
    {"SettingsFromTheGameGoBackToIt",
     [](MenuTest& t) {
       t.ToLevel(5002);
       t.Menu()->OnInfoClick();
       t.Frames(3);
     },
     [](MenuTest& t) { t.Back(); }, V::GamePlay, PopupState::None, nullptr},
};

INSTANTIATE_TEST_SUITE_P(MenuTable, Transitions, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// The banner shows on the lists and the pause screen and nowhere else.
TEST_F(MenuTest, TheBannerShowsOnTheListsAndThePauseScreenOnly) {
  ToLevel(5000);
  struct Case {
    V state;
    bool banner;
  };
  const Case cases[] = {{V::ClickToPlay, false}, {V::Chapter, true},  {V::Level, true},
                        {V::GamePlay, false},    {V::Pause, true},    {V::End, false},
                        {V::Settings, false},    {V::Tutorial, false}};
  for (const Case& c : cases) {
    Menu()->SetViewState(c.state);
    EXPECT_EQ(AdsManager::Instance()->BannerShown(), c.banner) << ToString(c.state);
    EXPECT_TRUE(log_.Contains("SetViewState: " + ToString(c.state)));
  }
}

// A state without a visual state of its own is still recorded.
TEST_F(MenuTest, APopupStateShownOrNotIsRecorded) {
  StartGame();
  for (PopupState s : {PopupState::Rating, PopupState::StarRating, PopupState::RewardItem,
                       PopupState::Message, PopupState::None}) {
    Menu()->SetPopupState(s);
    EXPECT_EQ(Popup(), s);
  }
}

}  // namespace
