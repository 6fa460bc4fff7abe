// The game scene as a player meets it: a level opened directly comes up on
// the game screen, the end screen comes one second after the level is
// cleared, home leads to the level list of the level's chapter, and a
// level picked there starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/ScriptDriver.h"
#include "game/audio/BackgroundManager.h"
#include "game/menus/LevelManager.h"
#include "game/menus/SampleScene.h"
#include "game/play/CanvasControl.h"
#include "game/play/GameControl.h"
#include "game/play/SaveNotice.h"
#include "game/play/UIEnd.h"
#include "game/progress/LookChoice.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "game/services/AdsManager.h"
#include "game/view/GameViewManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using GameScene = menu_test::MenuTest;

TEST_F(GameScene, ALevelAskedForDirectlyOpensOnTheGameScreenInItsOwnChapter) {
  OpenLevel(5027);
  EXPECT_EQ(GameControl::Instance()->GetCurrentMapId(), 5027);
  EXPECT_EQ(Menu()->curChapter->GroupName, "Nightlife");
  EXPECT_TRUE(engine::FindObjectOfType<CanvasControl>()) << "the HUD is shown";
  EXPECT_FALSE(AdsManager::Instance()->BannerShown());
}

TEST_F(GameScene, AFailedSaveDuringPlayIsNoticedOverTheScreens) {
  OpenLevel(game_scene::FirstLevel());
  auto* notice = engine::FindObjectOfType<SaveNotice>();
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->isShown());
  const auto blocker = engine::platform::TemporaryPathFor(PlayerServices::FilePath());
  std::filesystem::create_directories(blocker);
  GameControl::Instance()->NotifyBgChanged(1);
  std::filesystem::remove(blocker);
  EXPECT_TRUE(notice->isShown());
  engine::GameObject* canvas = notice->gameObject()->parent();
  EXPECT_EQ(notice->gameObject()->GetSiblingIndex(), canvas->childCount() - 1)
      << "drawn over every screen";
}

// Development opens levels directly: no teaching then, and the first start
// through the menus still teaches.
TEST_F(GameScene, ALevelOpenedDirectlyIsPlayedWithoutTheGameplayTutorial) {
  OpenLevel(5001, {.firstRun = true, .customisationDone = false});
  EXPECT_FALSE(GameControl::Instance()->IsTutorial());
  EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefs::Keys::DoneTutorial), 0);
  TearDown();
  SetUp();
  StartGame({.firstRun = true, .customisationDone = false});
  EXPECT_TRUE(WaitScreen(MenuViewState::Tutorial, 120));
}

TEST_F(GameScene, TheEndScreenComesOneSecondAfterTheLevelEnds) {
  OpenLevel(5001);
  Run(1.5);
  GameControl::Instance()->Complete();
  Run(0.9);
  EXPECT_EQ(Screen(), MenuViewState::GamePlay);
  Run(0.2);
  EXPECT_EQ(Screen(), MenuViewState::End);
  EXPECT_TRUE(engine::FindObjectOfType<UIEnd>()) << "the end screen is shown";
  EXPECT_EQ(PlayerPrefs::GetInt("levelcountrating", 0), 1) << "the end screen was filled once";
}

TEST_F(GameScene, LeavingBeforeTheEndScreenComesKeepsItAway) {
  OpenLevel(5000);
  GameControl::Instance()->Complete();
  Run(0.5);
  GameControl::Instance()->NotifyHome_Click();
  Run(1.5);
  EXPECT_EQ(Screen(), MenuViewState::Level);
}

TEST_F(GameScene, HomeListsTheLevelsOfTheLevelsChapterAndAPickedOneStarts) {
  OpenLevel(5001);
  ASSERT_TRUE(Tap("Pause"));
  ASSERT_TRUE(Tap("Home"));
  ASSERT_EQ(Screen(), MenuViewState::Level);
  Frames(3);
  auto* list = engine::FindObjectOfType<LevelManager>();
  ASSERT_TRUE(list && list->txtChapterName);
  EXPECT_EQ(list->txtChapterName->text(), "Sunrise");
  ASSERT_GE(list->levelViews.size(), 2u);
  EXPECT_EQ(list->levelViews[0]->mapId, 5000);
  ASSERT_TRUE(TapObject(list->levelViews[0]->gameObject()));
  ASSERT_TRUE(WaitScreen(MenuViewState::GamePlay, 120));
  EXPECT_EQ(GameControl::Instance()->GetCurrentMapId(), 5000);
}

TEST_F(GameScene, TheDriversPlayCommandsPlayALevelToItsEnd) {
  OpenLevel(5000);
  engine::script::Driver driver;
  driver.LoadText("hint\nexpect-stars 2\nautoplay\nexpect-screen End\nexpect-stars 2\n", "story");
  EXPECT_EQ(driver.Run(*app_), 0) << driver.lastError();
}

// play-pair plays exactly one pair: it waits out the opening slide-in (a
// tap sent earlier misses its moving tile) and, with a tile selected, plays
// that tile's pair whichever of the two the hint lists first.
TEST_F(GameScene, PlayPairPlaysOnePairWhicheverTileIsSelected) {
  const auto removed = [] {
    int n = 0;
    for (const auto& c : GameControl::Instance()->GetListCard()) n += c->isRemoved;
    return n;
  };
  struct Case {
    const char* story;
    bool selectSecondOfHint;  // after the slide-in, tap the hint's second tile first
    const char* script;
    int removed;
  };
  const Case cases[] = {
      {"straight after the level opens", false, "play-pair\nplay-pair\n", 4},
      {"with the hint's second tile selected", true, "play-pair\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    OpenLevel(5000);
    // Built and still: the tile views have come and the slide-in is over.
    const auto settled = [] {
      auto* board = engine::FindObjectOfType<GameViewManager>();
      return board && board->cardViews.size() == GameControl::Instance()->GetListCard().size() &&
             !board->sliding();
    };
    std::string prelude;
    if (c.selectSecondOfHint) {
      ASSERT_TRUE(app_->RunUntil(settled, 600));
      prelude = "tap-tile " + std::to_string(GameControl::Instance()->GetHint().at(1)) + "\n";
    } else {
      ASSERT_FALSE(settled()) << "the case needs the board still coming in";
    }
    engine::script::Driver driver;
    driver.LoadText(prelude + c.script, "story");
    EXPECT_EQ(driver.Run(*app_), 0) << driver.lastError();
    EXPECT_EQ(removed(), c.removed);
    EXPECT_EQ(GameControl::Instance()->preSelectedId, -1) << "no tile is left selected";
  }
}

TEST_F(GameScene, TheDriverReportsTheScreenItSaw) {
  OpenLevel(5000);
  engine::script::Driver driver;
  driver.LoadText("expect-screen End\n", "story");
  EXPECT_EQ(driver.Run(*app_), 1);
  EXPECT_NE(driver.lastError().find("the screen is GamePlay"), std::string::npos)
      << driver.lastError();
}

// The shipped reward table unlocks tile set 1 at the second counted level
// and background 4 at the third: the built-in levels reach both.
TEST_F(GameScene, RewardsOfClearedLevelsAreAnnouncedAndPickingThemChangesTheLookInPlace) {
  auto clear = [&](int mapId) {
    game_scene::StartLevel(mapId);
    ASSERT_TRUE(app_->RunUntil(
        [&] {
          return GameControl::Instance()->GetCurrentMapId() == mapId &&
                 Screen() == MenuViewState::GamePlay;
        },
        120));
    Run(1.5);
    GameControl::Instance()->Complete();
    Run(1.6);  // the end screen and its stars
    ASSERT_EQ(Screen(), MenuViewState::End);
  };
  OpenLevel(5000);
  clear(5000);
  EXPECT_EQ(Menu()->popupState(), PopupState::None);
  clear(5001);
  EXPECT_TRUE(log_.Contains("Unlocked tile set 1 (2 levels counted)"));
  EXPECT_EQ(Menu()->popupState(), PopupState::RewardItem);

  game_scene::StartLevel(5002);
  ASSERT_TRUE(WaitScreen(MenuViewState::GamePlay, 120));
  Run(1.5);
  auto* board = engine::FindObjectOfType<GameViewManager>();
  ASSERT_TRUE(board && board->currentTileSet);
  EXPECT_EQ(board->currentTileSet->Id, 3);
  EXPECT_FALSE(Norvix::QEL::ChooseBackground(4)) << "not yet earned";
  log_.Clear();
  ASSERT_TRUE(Norvix::QEL::ChooseTileSet(1));
  EXPECT_TRUE(app_->RunUntil([&] { return board->currentTileSet->Id == 1; }, 60))
      << "the board shows tile set " << board->currentTileSet->Id;
  EXPECT_EQ(PlayerServices::Instance()->CurrentTileSetId(), 1);
  EXPECT_EQ(GameControl::Instance()->GetCurrentMapId(), 5002);
  EXPECT_FALSE(log_.Contains("Load map: ")) << "the level stays";

  GameControl::Instance()->Complete();
  Run(1.6);
  ASSERT_TRUE(Norvix::QEL::ChooseBackground(4));
  auto* backdrop = engine::FindObjectOfType<BackgroundManager>();
  EXPECT_TRUE(app_->RunUntil([&] { return backdrop->shownId() == 4; }, 60))
      << "the backdrop shows background " << backdrop->shownId();
  EXPECT_FALSE(log_.Contains("Load map: ")) << "the level stays";
}

}  // namespace
