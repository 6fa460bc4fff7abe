// The chapter and level lists: what each card shows, the lists' pages
// (the chapter list remembers its page, the level list opens at the page
// of the level last played), the level pictures, and that every level can
// be played. Most stories use a chapter table of their own: six chapters,
// the first of 27 levels and the third of 12, so both lists have pages.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ScriptDriver.h"
#include "game/menus/ChapterManager.h"
#include "game/menus/LevelManager.h"
#include "game/play/GameControl.h"
#include "game/progress/GameConfig.h"
#include "game/progress/PlayerPrefs.h"
#include "game/progress/PlayerServices.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using V = MenuViewState;

class Lists : public menu_test::MenuTest {
 public:
  // Chapters: Long (7000-7026), Short (8000), Dozen (9000-9011), A, B, C.
  void UseBigTable() {
    std::string table = "Long\tShort\tDozen\tA\tB\tC\n";
    for (int i = 0; i < 27; ++i) {
      table += std::to_string(7000 + i) + "\t";
      table += i == 0 ? "8000\t" : "\t";
      table += i < 12 ? std::to_string(9000 + i) + "\t" : "\t";
      table += i == 0 ? "8001\t8002\t8003\n" : "\t\t\n";
    }
    GameConfig::Instance()->Init(table);
  }
  ChapterManager* Chapters() { return Menu()->chapters.get(); }
  LevelManager* Levels() { return Menu()->levels.get(); }
  ChapterView* ChapterCard(int id) {
    for (auto& v : Chapters()->views)
      if (v && v->id == id && v->gameObject()->activeSelf()) return v.get();
    return nullptr;
  }
  LevelView* LevelCard(int mapId) {
    for (auto& v : Levels()->levelViews)
      if (v && v->mapId == mapId && v->gameObject()->activeSelf()) return v.get();
    return nullptr;
  }
  // The page (index from the top) a card lies on.
  template <class View>
  static int PageIndexOf(View* view, DynamicSnapElement* pages) {
    for (int i = 0; i < pages->pageCount(); ++i)
      if (view->gameObject()->IsChildOf(pages->scroll->GetPage(i))) return i;
    return -1;
  }
  void Swipe(float fromY, float toY) {
    engine::script::SwipeCanvas(*app_, {540, fromY}, {540, toY}, 0.3f);
    Run(0.5);
  }
};

TEST_F(Lists, AChaptersCardShowsItsStarsOutOfThreeALevel) {
  UseBigTable();
  PlayerServices* player = PlayerServices::Instance();
  // Twelve maps: six with 3 stars and one with 2 make 20 of 36.
  for (int i = 0; i < 6; ++i) player->UpdateMapData(9000 + i, 30, 3);
  player->UpdateMapData(9006, 30, 2);
  ToChapters();
  ChapterView* dozen = ChapterCard(3);
  ASSERT_TRUE(dozen);
  EXPECT_EQ(dozen->groupName->text(), "Dozen");
  EXPECT_EQ(dozen->txtProgress->text(), "20/36");
  EXPECT_FLOAT_EQ(dozen->progress->fillAmount(), 1 - 20.0f / 36);
  EXPECT_EQ(dozen->vsComplete->currentState(), 0);
  EXPECT_EQ(ChapterCard(1)->txtProgress->text(), "0/81");

  for (int i = 6; i < 12; ++i) player->UpdateMapData(9000 + i, 30, 3);
  Menu()->OnSelectChapter(3);
  Frames(2);
  Back();
  Frames(3);
  EXPECT_EQ(dozen->txtProgress->text(), "36/36");
  EXPECT_FLOAT_EQ(dozen->progress->fillAmount(), 0);
  EXPECT_EQ(dozen->vsComplete->currentState(), 1) << "every star earned";
}

TEST_F(Lists, ALevelsCardShowsItsBestResultOrNothingYet) {
  PlayerServices* player = PlayerServices::Instance();
  player->UpdateMapData(5000, 75.4f, 0);
  ToLevels(1);
  LevelView* played = LevelCard(5000);
  LevelView* fresh = LevelCard(5001);
  ASSERT_TRUE(played && fresh);
  EXPECT_EQ(played->vs->currentState(), 1) << "finished with no star";
  EXPECT_EQ(played->txtTime->text(), "BEST: 01:15");
  EXPECT_EQ(played->txtNumber->text(), "1");
  EXPECT_EQ(fresh->vs->currentState(), 0) << "never finished";
  EXPECT_EQ(fresh->txtTime->text(), "");
  EXPECT_EQ(fresh->txtNumber->text(), "2");

  player->UpdateMapData(5000, 80, 3);
  Back();
  Menu()->OnSelectChapter(1);
  Frames(3);
  EXPECT_EQ(played->vs->currentState(), 4) << "1 + three stars";
  EXPECT_EQ(played->txtTime->text(), "BEST: 01:15") << "the best time stays";
}

TEST_F(Lists, EachLevelShowsItsPictureFromTheChaptersAtlas) {
  ToLevels(1);
  Frames(5);
  for (int mapId : {5000, 5001}) {
    LevelView* view = LevelCard(mapId);
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->preView->enabled()) << mapId;
    ASSERT_TRUE(view->preView->sprite());
    EXPECT_EQ(view->preView->sprite()->rect().w, 128);
  }
  EXPECT_NE(LevelCard(5000)->preView->sprite(), LevelCard(5001)->preView->sprite());
}

TEST_F(Lists, AChapterWithoutPicturesShowsNone) {
  UseBigTable();
  ToLevels(2);
  Frames(5);
  LevelView* view = LevelCard(8000);
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->preView->enabled());
}

TEST_F(Lists, TheChapterListOpensOnItsFirstPageThenOnTheLastPageShown) {
  UseBigTable();
  ToChapters();
  DynamicSnapElement* pages = Chapters()->dynamicSnapElement.get();
  ASSERT_EQ(pages->pageCount(), 2) << "six chapters at four a page";
  EXPECT_EQ(pages->currentPageNumber(), 2) << "a fresh install: the first page";
  EXPECT_EQ(PageIndexOf(ChapterCard(1), pages), 0);
  EXPECT_EQ(PageIndexOf(ChapterCard(5), pages), 1);

  Swipe(1500, 500);
  EXPECT_EQ(pages->currentPageNumber(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefs::Keys::chapter_page), 1);
  Menu()->OnSelectChapter(5);
  Frames(2);
  Back();
  Frames(3);
  EXPECT_EQ(Screen(), V::Chapter);
  EXPECT_EQ(pages->currentPageNumber(), 1) << "back on the page last shown";

  // And in the next run.
  TearDown();
  SetUp();
  UseBigTable();
  ToChapters();
  EXPECT_EQ(Chapters()->dynamicSnapElement->currentPageNumber(), 1);
}

TEST_F(Lists, TheLevelListOpensAtThePageOfTheLevelLastPlayed) {
  UseBigTable();
  struct Case {
    int lastPlayedIndex;  // -1: never played
    int page;
  };
  const Case cases[] = {{-1, 9}, {0, 9}, {8, 9}, {9, 8}, {19, 7}, {26, 7}};
  ToChapters();
  for (const Case& c : cases) {
    auto record = PlayerServices::Instance()->GetChapter(1);
    record->lastMapPlayed = c.lastPlayedIndex < 0 ? -1 : 7000 + c.lastPlayedIndex;
    Menu()->OnSelectChapter(1);
    Frames(3);
    DynamicSnapElement* pages = Levels()->dynamicSnapElement.get();
    EXPECT_EQ(pages->currentPageNumber(), c.page) << "last played index " << c.lastPlayedIndex;
    if (c.lastPlayedIndex >= 0) {
      EXPECT_EQ(PageIndexOf(LevelCard(7000 + c.lastPlayedIndex), pages), pages->PageIndex(c.page))
          << "the page shown holds the level";
    }
    Back();
  }
  EXPECT_EQ(LevelManager::PageOfLevel(19), 7);
}

TEST_F(Lists, ALaterChapterReusesTheViewsAndHidesTheRest) {
  UseBigTable();
  ToLevels(1);
  const size_t views = Levels()->levelViews.size();
  EXPECT_EQ(views, 27u) << "three pages of nine";
  Back();
  Menu()->OnSelectChapter(3);
  Frames(3);
  EXPECT_EQ(Levels()->levelViews.size(), views);
  int shown = 0;
  for (auto& v : Levels()->levelViews) shown += v->gameObject()->activeSelf();
  EXPECT_EQ(shown, 12);
  EXPECT_EQ(Levels()->txtChapterName->text(), "Dozen");
}

TEST_F(Lists, AnyLevelCanBePlayedWhateverItsNeighbours) {
  ToLevels(2);
  ASSERT_TRUE(TapObject(LevelCard(5027)->gameObject()));
  ASSERT_TRUE(WaitScreen(V::GamePlay, 120));
  EXPECT_EQ(GameControl::Instance()->GetCurrentMapId(), 5027);
  GameControl::Instance()->NotifyHome_Click();
  Frames(3);
  Back();
  Menu()->OnSelectChapter(1);
  Frames(3);
  ASSERT_TRUE(TapObject(LevelCard(5001)->gameObject())) << "the second level, the first unplayed";
  ASSERT_TRUE(WaitScreen(V::GamePlay, 120));
  EXPECT_EQ(GameControl::Instance()->GetCurrentMapId(), 5001);
}

}  // namespace
