// The solver on boards whose answer is known by hand, and what it promises
// beyond the answer: an order the game accepts, "unknown" when cut short,
// and the same answer whatever it solved before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/tools/solver/BlockGraph.h"
#include "game/tools/solver/Deals.h"
#include "game/tools/solver/Solver.h"
#include "tests/game/tools/solver/SolverFixtures.h"

namespace {

using solver_test::Replay;
using solver_test::Slots;

struct KnownCase {
  const char* name;
  std::vector<MapPosition> slots;
  std::vector<int> faces;
  SolveStatus answer;
};

class KnownBoards : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownBoards, SolvesAsWorkedOutByHand) {
  const KnownCase& c = GetParam();
  const BlockGraph graph(c.slots);
  Solver solver(graph);
  const SolveResult r = solver.Solve(c.faces);
  EXPECT_EQ(SolveStatusName(r.status), std::string(SolveStatusName(c.answer)));
  if (r.status == SolveStatus::Cleared) {
    EXPECT_EQ(r.order.size(), c.slots.size() / 2);
    EXPECT_EQ(Replay(c.slots, c.faces, r.order), "");
  } else {
    EXPECT_TRUE(r.order.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Solver, KnownBoards,
    testing::Values(
        KnownCase{
            "TwoNeighboursOfOneFace", Slots({{0, 0, 0}, {2, 0, 0}}), {5, 5}, SolveStatus::Cleared},
        KnownCase{
            "APileOfTwoAlikeIsStuck", Slots({{0, 0, 0}, {0, 0, 1}}), {3, 3}, SolveStatus::Stuck},
        KnownCase{"ARowABABIsStuck",
                  Slots({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}),
                  {0, 1, 0, 1},
                  SolveStatus::Stuck},
        KnownCase{"ARowABBAClears",
                  Slots({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}}),
                  {0, 1, 1, 0},
                  SolveStatus::Cleared},
        // Two piles, each with the other's face on top: no two free tiles match.
        KnownCase{"TwoPilesCrossedAreStuck",
                  Slots({{0, 0, 0}, {0, 0, 1}, {4, 0, 0}, {4, 0, 1}}),
                  {1, 0, 0, 1},
                  SolveStatus::Stuck},
        // Three of a face in one pile: whatever pairs with whom, some pair
        // has one tile on top of the other.
        KnownCase{"AFaceBuriedUnderItsOwnPairIsStuck",
                  Slots({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}}),
                  {0, 0, 0, 0, 1, 1},
                  SolveStatus::Stuck},
        // A pile of two alike with two more of that face in the open: the top
        // one pairs with an open one, then the bottom one with the last.
        KnownCase{"APileOfTwoAlikeClearsWithTwoMoreOutside",
                  Slots({{0, 0, 0}, {0, 0, 1}, {4, 0, 0}, {8, 0, 0}}),
                  {2, 2, 2, 2},
                  SolveStatus::Cleared},
        // A's: two in the open, one on top of a B, one under a B; two more
        // B's in the open. Some choices of which two of three go first lose.
        KnownCase{"PilesOfMixedFacesClearWithTheRightChoices",
                  Slots({{0, 0, 0},
                         {4, 0, 0},
                         {8, 0, 1},
                         {8, 0, 0},
                         {12, 0, 0},
                         {16, 0, 1},
                         {16, 0, 0},
                         {20, 0, 0}}),
                  {0, 0, 0, 1, 1, 1, 0, 1},
                  SolveStatus::Cleared},
        KnownCase{"AFaceOnThreeTilesIsStuck",
                  Slots({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}}),
                  {7, 7, 7, 8},
                  SolveStatus::Stuck},
        KnownCase{"AnEmptyLayoutIsCleared", {}, {}, SolveStatus::Cleared}),
    [](const testing::TestParamInfo<KnownCase>& info) { return std::string(info.param.name); });

std::shared_ptr<MapData> Turtle() {
  return solver_test::ShippedLayout(5269);
}

TEST(Solver, TurtleOrdersReplayThroughTheGame) {
  const auto map = Turtle();
  ASSERT_TRUE(map);
  const BlockGraph graph(map->Positions);
  Solver solver(graph);
  int cleared = 0;
  for (int64_t i = 0; i < 40; ++i) {
    const std::vector<int> faces = RandomFaces(144, engine::BatchSeed(11, i));
    const SolveResult r = solver.Solve(faces);
    ASSERT_NE(r.status, SolveStatus::Unknown) << "deal " << i;
    if (r.status != SolveStatus::Cleared) continue;
    ++cleared;
    EXPECT_EQ(Replay(map->Positions, faces, r.order), "") << "deal " << i;
  }
  EXPECT_GE(cleared, 35);
}

TEST(Solver, ASearchCutShortAnswersUnknownAndHowFarItWent) {
  const auto map = Turtle();
  ASSERT_TRUE(map);
  const BlockGraph graph(map->Positions);
  Solver solver(graph);
  const SolveResult r = solver.Solve(RandomFaces(144, engine::BatchSeed(3, 0)), 5);
  EXPECT_EQ(r.status, SolveStatus::Unknown);
  EXPECT_EQ(r.nodes, 5);
  EXPECT_TRUE(r.order.empty());
}

TEST(Solver, TheAnswerDoesNotDependOnWhatWasSolvedBefore) {
  const auto map = Turtle();
  ASSERT_TRUE(map);
  const BlockGraph graph(map->Positions);
  // Deal indices of seed 1, each solved after another one: deals that take
  // both searches with a hard one in between, a pair of easy ones where
  // the one before ends with moves banned that the next must not inherit,
  // and one whose search rules out pairs of slots the next must not inherit.
  const struct {
    int64_t before, deal;
  } cases[] = {{101, 2}, {12, 13}, {123, 2}};
  for (const auto& c : cases) {
    const std::vector<int> deal = RandomFaces(144, engine::BatchSeed(1, c.deal));
    Solver used(graph);
    const SolveResult first = used.Solve(deal);
    used.Solve(RandomFaces(144, engine::BatchSeed(1, c.before)));
    const SolveResult again = used.Solve(deal);
    Solver fresh(graph);
    const SolveResult other = fresh.Solve(deal);
    for (const SolveResult* r : {&again, &other}) {
      EXPECT_EQ(r->status, first.status) << "deal " << c.deal << " after " << c.before;
      EXPECT_EQ(r->nodes, first.nodes) << "deal " << c.deal << " after " << c.before;
      EXPECT_EQ(r->order, first.order) << "deal " << c.deal << " after " << c.before;
    }
  }
}

}  // namespace
