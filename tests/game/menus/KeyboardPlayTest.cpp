// Playing a level with the keys: each key goes through the controller's
// commands, so stars, the clock and the screens follow the same rules as
// taps do.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engine/input/Input.h"
#include "game/menus/KeyboardPlay.h"
#include "game/play/GameControl.h"
#include "game/view/GameViewManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

using engine::Input;
using engine::Key;

class KeyboardPlayTest : public menu_test::MenuTest {
 protected:
  void Open() {
    OpenLevel(5001);
    Run(2);  // the board's slide-in
  }
  void Press(Key k) {
    Input::InjectKey(k);
    Run(0.05);
  }
  GameControl& control() { return *GameControl::Instance(); }
  TileFocus* Focus() {
    auto* board = engine::FindObjectOfType<GameViewManager>();
    return board ? board->focus.get() : nullptr;
  }
  // Matches the hint's first pair with taps; the first of the two.
  int MatchAPair() {
    auto* board = engine::FindObjectOfType<GameViewManager>();
    const std::vector<int> hint = control().GetHint();
    if (hint.size() < 2) return -1;
    board->TapTile(hint[0]);
    board->TapTile(hint[1]);
    Run(0.1);
    return hint[0];
  }
};

TEST_F(KeyboardPlayTest, TheArrowsShowTheFocusOnAFreeTileAndEnterTakesIt) {
  Open();
  ASSERT_TRUE(Focus());
  EXPECT_FALSE(Focus()->visible());
  Press(Key::Right);
  ASSERT_TRUE(Focus()->visible());
  const int first = Focus()->focusedId();
  ASSERT_GE(first, 0);
  EXPECT_TRUE(control().getCardData(first)->canClick) << "only free tiles take the focus";
  Press(Key::Right);
  Press(Key::Return);
  EXPECT_EQ(control().preSelectedId, Focus()->focusedId());
  // The right button gives the selection up; a tap then hides the ring.
  Input::InjectSecondaryClick({10, 10});
  Run(0.05);
  EXPECT_EQ(control().preSelectedId, -1);
}

// The keys alone clear a level: for each pair the hint names, the arrows
// that lead the focus to each tile, then Enter. No free tile may be out of
// the arrows' reach.
TEST_F(KeyboardPlayTest, AWholeLevelIsClearedWithTheKeysAlone) {
  OpenLevel(5001);
  Run(2);
  TileFocus* focus = Focus();
  ASSERT_TRUE(focus);
  using tile_focus::Direction;
  const std::pair<Key, Direction> arrows[] = {{Key::Left, Direction::Left},
                                              {Key::Right, Direction::Right},
                                              {Key::Up, Direction::Up},
                                              {Key::Down, Direction::Down}};
  // The shortest run of arrows from the focus to `target` over the free
  // tiles as the focus rule links them; empty when none leads there.
  auto route = [&](int target) {
    const std::vector<tile_focus::Candidate> free = focus->FreeTiles();
    std::map<int, std::pair<int, Key>> cameFrom{{focus->focusedId(), {-1, Key::Unknown}}};
    std::deque<int> queue{focus->focusedId()};
    while (!queue.empty() && !cameFrom.count(target)) {
      const int id = queue.front();
      queue.pop_front();
      std::vector<tile_focus::Candidate> others;
      engine::Vec2 from;
      for (const auto& c : free) {
        if (c.id == id)
          from = c.at;
        else
          others.push_back(c);
      }
      for (auto [key, direction] : arrows) {
        const int next = tile_focus::NearestInDirection(others, from, direction);
        if (next >= 0 && cameFrom.emplace(next, std::pair{id, key}).second) queue.push_back(next);
      }
    }
    std::vector<Key> keys;
    if (!cameFrom.count(target)) return keys;
    for (int id = target; cameFrom[id].first >= 0; id = cameFrom[id].first)
      keys.insert(keys.begin(), cameFrom[id].second);
    return keys;
  };
  auto reach = [&](int target) {
    if (!focus->visible()) Press(Key::Right);
    for (Key k : route(target)) Press(k);
    return focus->focusedId() == target;
  };
  for (int pairs = 0; pairs < 80 && Screen() == MenuViewState::GamePlay; ++pairs) {
    while (control().isAnimatingShuffle()) Run(0.1);
    const std::vector<int> hint = control().GetHint();
    if (hint.size() < 2) break;
    for (int id : {hint[0], hint[1]}) {
      ASSERT_TRUE(reach(id)) << "tile " << id << " is out of the arrows' reach";
      Press(Key::Return);
    }
    Run(0.1);
  }
  EXPECT_TRUE(control().gameModel().IsEnd());
  EXPECT_TRUE(WaitScreen(MenuViewState::End, 200));
  EXPECT_EQ(control().GetCurrentStar(), 3) << "no helper was used";
}

TEST_F(KeyboardPlayTest, TheHelperKeysCostStarsAsTheirButtonsDo) {
  Open();
  EXPECT_EQ(control().GetCurrentStar(), 3);
  Press(Key::H);
  EXPECT_EQ(control().GetCurrentStar(), 2) << "H is the hint";
  const int matched = MatchAPair();
  ASSERT_GE(matched, 0);
  Press(Key::Z);
  EXPECT_TRUE(control().getCardData(matched)->isRemoved) << "Z alone undoes nothing";
  Input::InjectChord({Key::Ctrl, Key::Z});
  Run(0.05);
  EXPECT_FALSE(control().getCardData(matched)->isRemoved) << "Ctrl+Z is the undo";
  EXPECT_EQ(control().GetCurrentStar(), 1);
  Press(Key::S);
  EXPECT_TRUE(control().isAnimatingShuffle()) << "S is the shuffle";
  EXPECT_EQ(control().GetCurrentStar(), 1) << "never below one";
}

TEST_F(KeyboardPlayTest, PPausesAndPGoesBack) {
  Open();
  Press(Key::P);
  EXPECT_EQ(Screen(), MenuViewState::Pause);
  Press(Key::P);
  Run(0.1);
  EXPECT_EQ(Screen(), MenuViewState::GamePlay);
}

TEST_F(KeyboardPlayTest, TheHelpCardHoldsTheClockAndEscapeClosesItWithoutPausing) {
  Open();
  ASSERT_GE(MatchAPair(), 0);  // the clock runs from the first tap
  ASSERT_FALSE(control().isPause());
  auto* keys = engine::FindObjectOfType<KeyboardPlay>();
  ASSERT_TRUE(keys);
  Press(Key::F1);
  EXPECT_TRUE(keys->helpOpen());
  EXPECT_TRUE(control().isPause()) << "reading the keys costs no time";
  Press(Key::H);
  EXPECT_EQ(control().GetCurrentStar(), 3) << "the level's keys wait under the card";
  Press(Key::Escape);
  Run(0.05);
  EXPECT_FALSE(keys->helpOpen());
  EXPECT_EQ(Screen(), MenuViewState::GamePlay) << "Esc closed the card, not the level";
  EXPECT_FALSE(control().isPause());
  Input::InjectText("?");
  Run(0.05);
  EXPECT_TRUE(keys->helpOpen()) << "? opens it too";
}

TEST_F(KeyboardPlayTest, NOnTheEndScreenGoesToTheNextLevelUnlessAPopupIsUp) {
  Open();
  control().Complete();
  ASSERT_TRUE(WaitScreen(MenuViewState::End, 200));
  Menu()->SetPopupState(PopupState::Exit);
  Press(Key::N);
  Run(1);
  EXPECT_EQ(control().GetCurrentMapId(), 5001) << "not under the exit question";
  Menu()->SetPopupState(PopupState::None);
  Press(Key::N);
  Run(1);
  EXPECT_EQ(control().GetCurrentMapId(), 5002);
}

}  // namespace
