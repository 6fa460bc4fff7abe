// What the level list adds over its cards: the offer to continue the level
// kept from the last run ("Continue" or "Later"), and the statistics panel
// opened by the chart beside the chapter's name.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/menus/LevelManager.h"
#include "game/play/GameControl.h"
#include "game/play/LevelSave.h"
#include "game/progress/PlayerStatistics.h"
#include "tests/game/menus/MenuFixture.h"

namespace menu_test {
namespace {
using testing_support::ReadAll;
using testing_support::WriteAll;

class LevelListOffers : public MenuTest {
 protected:
  // Level 5000 part played, then left as a kill leaves it: its save on disk
  // and the level list shown again.
  void KeptFromALastRun() {
    ToLevel(5000);
    ASSERT_TRUE(PlayPair());
    const std::string kept = ReadAll(LevelSave::FilePath());
    GameControl::Instance()->NotifyHome_Click();
    ASSERT_TRUE(WaitScreen(MenuViewState::Level));
    WriteAll(LevelSave::FilePath(), kept);
    Back();
    Menu()->OnSelectChapter(1);
    Frames(3);
  }
  LevelManager* List() { return engine::FindObjectOfType<LevelManager>(); }
  int TilesLeft() {
    int n = 0;
    for (const auto& c : GameControl::Instance()->GetListCard()) n += !c->isRemoved;
    return n;
  }
};

TEST_F(LevelListOffers, ContinueBringsTheKeptLevelBack) {
  KeptFromALastRun();
  ASSERT_TRUE(List()->continueCard);
  ASSERT_TRUE(List()->continueCard->gameObject()->activeSelf());
  EXPECT_EQ(List()->continueCard->txtLevel->text(), "Sunrise-1");
  ASSERT_TRUE(Tap("Continue"));
  ASSERT_TRUE(WaitScreen(MenuViewState::GamePlay, 120));
  EXPECT_TRUE(log_.Contains("Resume map: 5000"));
  EXPECT_EQ(TilesLeft(), 14);
}

TEST_F(LevelListOffers, LaterKeepsItUntilAnotherLevelIsPlayed) {
  KeptFromALastRun();
  ASSERT_TRUE(Tap("Later"));
  EXPECT_FALSE(List()->continueCard->gameObject()->activeSelf());
  EXPECT_TRUE(LevelSave::Exists());
  GameControl::Instance()->NotifyLoadMap(5001);
  ASSERT_TRUE(WaitScreen(MenuViewState::GamePlay, 120));
  EXPECT_FALSE(LevelSave::Exists());
  const GameStatistics* s = PlayerStatistics::Instance()->record().Level(5000);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->played, 2) << "left by home, then not continued";
  EXPECT_EQ(s->won, 0);
}

TEST_F(LevelListOffers, TheChartShowsEveryLevelAndTheChaptersLastPlayed) {
  PlayerStatistics::Instance()->RecordWin(5000, 75.4f);
  PlayerStatistics::Instance()->RecordLoss(5001);
  ToLevels(1);
  EXPECT_FALSE(List()->continueCard->gameObject()->activeSelf()) << "no level kept, no offer";
  StatisticsPanel* panel = List()->statistics.get();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  ASSERT_TRUE(TapObject(List()->titleObj->Find("Statistics")));
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  auto texts = [](const std::vector<engine::Ref<engine::ui::Text>>& column) {
    std::vector<std::string> out;
    for (const auto& t : column) out.push_back(t->text());
    return out;
  };
  EXPECT_EQ(texts(panel->overallValues),
            (std::vector<std::string>{"2", "1", "01:15", "01:15", "1"}));
  // The chapter never loaded a level: its first one is shown.
  EXPECT_EQ(panel->txtLevelTitle->text(), "Sunrise-1");
  EXPECT_EQ(texts(panel->levelValues), (std::vector<std::string>{"1", "1", "01:15", "01:15", "1"}));
  ASSERT_TRUE(Tap("Close"));
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace menu_test
