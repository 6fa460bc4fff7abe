// Many deals on worker threads: answers in deal order, the same with any
// number of threads; and the deals themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Random.h"
#include "game/tools/solver/Deals.h"
#include "game/tools/solver/SolveBatch.h"
#include "tests/game/tools/solver/SolverFixtures.h"

namespace {

std::vector<DealAnswer> RunBatch(const BlockGraph& graph, int64_t deals, int threads) {
  std::vector<DealAnswer> answers;
  SolveBatch(
      graph, deals, [](int64_t i) { return RandomFaces(144, engine::BatchSeed(5, i)); },
      {threads, Solver::kDefaultNodeLimit}, [&](const DealAnswer& a) { answers.push_back(a); });
  return answers;
}

TEST(SolveBatch, AnswersComeInDealOrderTheSameWithAnyThreadCount) {
  const auto map = solver_test::ShippedLayout(5269);
  ASSERT_TRUE(map);
  const BlockGraph graph(map->Positions);
  const std::vector<DealAnswer> one = RunBatch(graph, 24, 1);
  ASSERT_EQ(one.size(), 24u);
  for (int threads : {3, 8}) {
    const std::vector<DealAnswer> many = RunBatch(graph, 24, threads);
    ASSERT_EQ(many.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
      EXPECT_EQ(many[i].deal, int64_t(i));
      EXPECT_EQ(many[i].result.status, one[i].result.status)
          << "deal " << i << ", " << threads << " threads";
      EXPECT_EQ(many[i].result.nodes, one[i].result.nodes) << "deal " << i;
      EXPECT_EQ(many[i].result.order, one[i].result.order) << "deal " << i;
    }
  }
}

TEST(Deals, RandomDealsUseKindsOfFourAndOnePairWhenTheCountAsks) {
  for (int tiles : {144, 146, 4, 2}) {
    const std::vector<int> faces = RandomFaces(tiles, 9);
    ASSERT_EQ(faces.size(), size_t(tiles));
    std::map<int, int> count;
    for (int f : faces) ++count[f];
    EXPECT_EQ(count.size(), size_t((tiles + 2) / 4)) << tiles << " tiles";
    int pairs = 0;
    for (const auto& [face, n] : count) {
      EXPECT_TRUE(n == 4 || n == 2) << tiles << " tiles, face " << face;
      pairs += n == 2;
    }
    EXPECT_EQ(pairs, tiles % 4 == 2 ? 1 : 0);
  }
  EXPECT_EQ(RandomFaces(144, 9), RandomFaces(144, 9));
  EXPECT_NE(RandomFaces(144, 9), RandomFaces(144, 10));
}

TEST(Deals, LevelDealsAreTheLevelStartsAndAlwaysClearable) {
  for (int id : {5000, 5001, 5269}) {
    const auto map = solver_test::ShippedLayout(id);
    ASSERT_TRUE(map) << id;
    const BlockGraph graph(map->Positions);
    Solver solver(graph);
    for (int64_t i = 0; i < 10; ++i) {
      const std::vector<int> faces = LevelFaces(map, engine::BatchSeed(2, i));
      ASSERT_EQ(faces.size(), map->Positions.size());
      EXPECT_EQ(faces, LevelFaces(map, engine::BatchSeed(2, i))) << "the same seed deals the same";
      EXPECT_EQ(solver.Solve(faces).status, SolveStatus::Cleared)
          << "level " << id << ", deal " << i;
    }
  }
}

}  // namespace
