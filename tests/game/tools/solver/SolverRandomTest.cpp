// The solver and each of its two searches against a plain exhaustive search
// on hundreds of random boards of up to 20 tiles: the same answer every
// time, and every clearing order accepted by the game's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/tools/solver/BlockGraph.h"
#include "game/tools/solver/PairingSearch.h"
#include "game/tools/solver/PlaySearch.h"
#include "game/tools/solver/Solver.h"
#include "game/tools/solver/SolverBoard.h"
#include "tests/game/tools/solver/SolverFixtures.h"

namespace {

using solver_test::Board;
using solver_test::Replay;

constexpr int kBoards = 1000;
constexpr int kMaxTiles = 20;
constexpr int64_t kPlenty = 10'000'000;

// Runs `solve` on every board and checks it against the exhaustive search;
// answers how many boards were stuck, so the caller can see the mix.
template <class Solve>
int CompareOnRandomBoards(const char* who, Solve&& solve, bool sixesToo = true) {
  int stuck = 0, compared = 0;
  for (uint64_t seed = 1; compared < kBoards; ++seed) {
    const Board board = solver_test::RandomBoard(seed, kMaxTiles);
    bool six = false;
    for (int f : board.faces)
      six = six || std::count(board.faces.begin(), board.faces.end(), f) > 4;
    if (six && !sixesToo) continue;
    ++compared;
    const bool clearable = solver_test::ExhaustiveSearch(board.slots, board.faces).Clearable();
    std::vector<std::array<int, 2>> order;
    const SolveStatus status = solve(board, order);
    EXPECT_EQ(SolveStatusName(status), std::string(clearable ? "cleared" : "stuck"))
        << who << ", board seed " << seed;
    if (status == SolveStatus::Cleared) {
      EXPECT_EQ(Replay(board.slots, board.faces, order), "") << who << ", board seed " << seed;
    }
    stuck += !clearable;
  }
  return stuck;
}

TEST(SolverOnRandomBoards, AgreesWithAnExhaustiveSearch) {
  const int stuck = CompareOnRandomBoards("solver", [](const Board& board, auto& order) {
    const BlockGraph graph(board.slots);
    Solver solver(graph);
    SolveResult r = solver.Solve(board.faces);
    order = r.order;
    return r.status;
  });
  // Both answers must be common for the comparison to mean anything.
  EXPECT_GT(stuck, kBoards / 10);
  EXPECT_LT(stuck, kBoards * 9 / 10);
}

TEST(SolverOnRandomBoards, ThePlaySearchAloneAgrees) {
  CompareOnRandomBoards("play search", [](const Board& board, auto& order) {
    const BlockGraph graph(board.slots);
    solver::SolverBoard<1> b(graph);
    if (!b.Deal(board.faces)) return SolveStatus::Stuck;
    solver::PlaySearch<1> play(b);
    play.Start();
    int64_t nodes = 0;
    return play.Run(kPlenty, nodes, order);
  });
}

TEST(SolverOnRandomBoards, ThePairingSearchAloneAgrees) {
  CompareOnRandomBoards(
      "pairing search",
      [](const Board& board, auto& order) {
        const BlockGraph graph(board.slots);
        solver::SolverBoard<1> b(graph);
        if (!b.Deal(board.faces)) return SolveStatus::Stuck;
        solver::PairingSearch<1> pairing(b);
        EXPECT_TRUE(pairing.Start());
        int64_t nodes = 0;
        return pairing.Run(kPlenty, nodes, order);
      },
      /*sixesToo=*/false);
}

TEST(SolverOnRandomBoards, NeighboursInDifferentWordsOfTheSetsChangeNothing) {
  // The same boards with three lone tiles woven in before each slot, far
  // off the board in pairs of their own face: the board's neighbours get
  // slot numbers on both sides of a word of the solver's sets, whose free
  // rule reads one word per set only where a set fits one. Lone pairs are
  // free from the start and block nothing, so the answer stays the same.
  constexpr int kLonePerSlot = 3;
  int spanned = 0;
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    const Board board = solver_test::RandomBoard(seed, kMaxTiles);
    Board woven;
    int lone = 0;
    for (size_t i = 0; i < board.slots.size(); ++i) {
      for (int k = 0; k < kLonePerSlot; ++k, ++lone) {
        woven.slots.emplace_back(100 + 10 * lone, 100, 0, 0);
        woven.faces.push_back(1000 + lone / 2);
      }
      woven.slots.push_back(board.slots[i]);
      woven.faces.push_back(board.faces[i]);
    }
    if (lone % 2 != 0) {
      woven.slots.emplace_back(100 + 10 * lone, 100, 0, 0);
      woven.faces.push_back(1000 + lone / 2);
    }
    const BlockGraph plain(board.slots), wide(woven.slots);
    for (int t = 0; t < wide.size(); ++t)
      for (const auto* list : {&wide.Covers(t), &wide.SideA(t), &wide.SideB(t)})
        for (int u : *list) spanned += (u >> 6) != ((*list)[0] >> 6);
    Solver small(plain), large(wide);
    const SolveResult expected = small.Solve(board.faces);
    const SolveResult r = large.Solve(woven.faces);
    EXPECT_EQ(r.status, expected.status) << "board seed " << seed;
    if (r.status == SolveStatus::Cleared) {
      EXPECT_EQ(Replay(woven.slots, woven.faces, r.order), "") << "board seed " << seed;
    }
  }
  // Some blocker sets must really span words for this to mean anything.
  EXPECT_GT(spanned, 20);
}

TEST(SolverOnRandomBoards, ARelaxationGoingOnFromALooserOneGoesAsAFreshOne) {
  // The pairing search narrows one face of four to one pairing and goes on
  // from its parent's relaxation, copying the parent's rounds once it is
  // back in step. Every such narrowing of a relaxation that cleared, going
  // on from the first round the narrowing can change and from round 0,
  // must give the very rounds a fresh relaxation gives.
  using B = solver::SolverBoard<1>;
  int compared = 0, differed = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const Board board = solver_test::RandomBoard(seed, kMaxTiles);
    const BlockGraph graph(board.slots);
    B b(graph);
    if (!b.Deal(board.faces)) continue;
    std::vector<B::Set> loose(size_t(b.size()));
    std::vector<std::array<int, 4>> quads;
    bool six = false;
    for (int f = 0; f < b.faceCount(); ++f) {
      std::vector<int> t;
      b.FaceTiles(f).forEach([&](int x) { t.push_back(x); });
      six = six || t.size() > 4;
      if (t.size() == 2) {
        loose[size_t(t[0])].set(t[1]);
        loose[size_t(t[1])].set(t[0]);
      } else if (t.size() == 4) {
        quads.push_back({t[0], t[1], t[2], t[3]});
        for (int p = 1; p <= 3; ++p)
          for (int i = 0; i < 4; ++i) loose[size_t(t[size_t(i)])].set(t[size_t(solver::Partner(p, i))]);
      }
    }
    if (six) continue;
    B::Rounds parent;
    B::State left;
    if (!b.Relax(b.Full(), loose, left, &parent)) continue;
    for (const auto& q : quads) {
      B::Set changed;
      for (int t : q) changed.set(t);
      for (int p = 1; p <= 3; ++p) {
        std::vector<B::Set> narrow = loose;
        for (int i = 0; i < 4; ++i) {
          narrow[size_t(q[size_t(i)])] = {};
          narrow[size_t(q[size_t(i)])].set(q[size_t(solver::Partner(p, i))]);
        }
        B::Rounds fresh;
        B::State freshLeft;
        const bool freshCleared = b.Relax(b.Full(), narrow, freshLeft, &fresh);
        int first = int(parent.start.size()) - 1;
        for (int i = 0; i < 4; ++i)
          if (parent.freeFrom[size_t(q[size_t(solver::Partner(p, i))])] >
              parent.went[size_t(q[size_t(i)])])
            first = std::min<int>(first, parent.went[size_t(q[size_t(i)])]);
        for (int from : {0, first}) {
          B::Rounds resumed = parent;
          resumed.start.resize(size_t(from) + 1);
          B::State resumedLeft;
          const bool cleared =
              b.Relax(b.Full(), narrow, resumedLeft, &resumed, from, &parent, changed);
          ++compared;
          ASSERT_EQ(cleared, freshCleared) << "board seed " << seed;
          if (!cleared) {
            EXPECT_EQ(resumedLeft.present, freshLeft.present) << "board seed " << seed;
            continue;
          }
          differed += fresh.went != parent.went;
          EXPECT_EQ(resumed.went, fresh.went) << "board seed " << seed;
          EXPECT_EQ(resumed.freeFrom, fresh.freeFrom) << "board seed " << seed;
          ASSERT_EQ(resumed.start.size(), fresh.start.size()) << "board seed " << seed;
          for (size_t r = 0; r < fresh.start.size(); ++r)
            EXPECT_EQ(resumed.start[r].present, fresh.start[r].present)
                << "board seed " << seed << ", round " << r;
        }
      }
    }
  }
  // Narrowings that change how the board clears must be common.
  EXPECT_GT(compared, 500);
  EXPECT_GT(differed, 50);
}

TEST(SolverOnRandomBoards, ThePairingSearchLeavesFacesOfSixToThePlaySearch) {
  // Six alike side by side in a row.
  const auto slots =
      solver_test::Slots({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {10, 0, 0}});
  const BlockGraph graph(slots);
  solver::SolverBoard<1> b(graph);
  ASSERT_TRUE(b.Deal({4, 4, 4, 4, 4, 4}));
  solver::PairingSearch<1> pairing(b);
  EXPECT_FALSE(pairing.Start());
  Solver solver(graph);
  EXPECT_EQ(solver.Solve({4, 4, 4, 4, 4, 4}).status, SolveStatus::Cleared);
}

TEST(SolverOnRandomBoards, ThePairingSearchAgreesWithThePlaySearchOnAPyramid) {
  // Too many tiles for the exhaustive search, but enough faces of four
  // stacked in layers for both searches to go deep: the pairing search
  // learns nogoods, the play search's sleep sets meet pairs removed apart.
  // Each judges the other, and every clearing order is replayed.
  std::vector<MapPosition> slots;
  for (int y = 0; y < 8; y += 2)
    for (int x = 0; x < 16; x += 2) slots.emplace_back(x, y, 0, 0);
  for (int y = 1; y < 7; y += 4)
    for (int x = 3; x < 15; x += 2) slots.emplace_back(x, y, 1, 0);
  for (int x = 4; x < 12; x += 2) slots.emplace_back(x, 3, 2, 0);
  const BlockGraph graph(slots);
  const int n = graph.size();
  int stuck = 0, dealt = 0;
  for (uint64_t seed = 1; seed <= 1200; ++seed) {
    engine::Random random(seed);
    std::vector<int> faces;
    for (int f = 0; int(faces.size()) < n; ++f) faces.insert(faces.end(), 4, f);
    for (int i = n - 1; i > 0; --i)
      std::swap(faces[size_t(i)], faces[size_t(random.Range(0, i + 1))]);
    solver::SolverBoard<1> board(graph);
    if (!board.Deal(faces)) continue;
    solver::PlaySearch<1> play(board);
    play.Start();
    int64_t nodes = 0;
    std::vector<std::array<int, 2>> order;
    const SolveStatus expected = play.Run(kPlenty, nodes, order);
    ASSERT_NE(expected, SolveStatus::Unknown) << "deal seed " << seed;
    // A board of its own: the pairing search rules pairs out on it.
    solver::SolverBoard<1> own(graph);
    own.Deal(faces);
    solver::PairingSearch<1> pairing(own);
    ASSERT_TRUE(pairing.Start());
    order.clear();
    const SolveStatus status = pairing.Run(kPlenty, nodes, order);
    EXPECT_EQ(SolveStatusName(status), std::string(SolveStatusName(expected)))
        << "deal seed " << seed;
    if (status == SolveStatus::Cleared) {
      EXPECT_EQ(Replay(slots, faces, order), "") << "deal seed " << seed;
    }
    stuck += expected == SolveStatus::Stuck;
    ++dealt;
  }
  EXPECT_GT(stuck, dealt / 5);
  EXPECT_LT(stuck, dealt * 4 / 5);
}

}  // namespace
