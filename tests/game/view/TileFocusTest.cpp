// The arrow keys' focus: the nearest free tile that way, never one behind
// or a blocked one (only free tiles are candidates).
#include <gtest/gtest.h>

#include "game/view/TileFocus.h"

namespace {

using tile_focus::Candidate;
using tile_focus::Direction;

// A row of three and one tile above the middle, a tile apart.
const std::vector<Candidate> kBoard = {
    {1, {0, 0}}, {2, {1, 0}}, {3, {2, 0}}, {4, {1, 1.4f}}, {5, {3.5f, 1.1f}}};

struct Case {
  const char* story;
  engine::Vec2 from;
  Direction direction;
  int want;
};

TEST(TileFocus, TheArrowsReachTheNearestFreeTileThatWay) {
  const Case cases[] = {
      {"right along the row", {0, 0}, Direction::Right, 2},
      {"left along the row", {2, 0}, Direction::Left, 2},
      {"up to the tile above", {1, 0}, Direction::Up, 4},
      {"down from above lands under it", {1, 1.4f}, Direction::Down, 2},
      // A tile straight along wins over a nearer one off to the side.
      {"the row before the diagonal", {1, 0}, Direction::Right, 3},
      {"the end of the row stays", {3.5f, 1.1f}, Direction::Right, -1},
      {"nothing below the row", {0, 0}, Direction::Down, -1},
  };
  for (const Case& c : cases) {
    std::vector<Candidate> others;
    for (const Candidate& k : kBoard)
      if (k.at.x != c.from.x || k.at.y != c.from.y) others.push_back(k);
    EXPECT_EQ(tile_focus::NearestInDirection(others, c.from, c.direction), c.want) << c.story;
  }
}

TEST(TileFocus, ABlockedTileIsSkippedForTheNextFreeOne) {
  // Tile 2 is blocked: the board offers only the free ones.
  const std::vector<Candidate> free = {{1, {0, 0}}, {3, {2, 0}}};
  EXPECT_EQ(tile_focus::NearestInDirection(free, {0, 0}, Direction::Right), 3);
}

TEST(TileFocus, ALostFocusGoesToTheNearestFreeTile) {
  EXPECT_EQ(tile_focus::Nearest(kBoard, {1.9f, 0.2f}), 3);
  EXPECT_EQ(tile_focus::Nearest({}, {0, 0}), -1);
}

}  // namespace
