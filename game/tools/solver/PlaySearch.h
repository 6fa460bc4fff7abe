// The search over orders of play: depth first over positions (the sets of
// remaining tiles), removing pairs of free tiles of one face. Internal to
// the solver.
//
// What keeps it small, each sound on its own:
// - Removals without a choice. A face whose remaining tiles are all free is
//   removed whole, and so is a free pair that every pairing still possible
//   for its face contains: every clearing order removes them some time, and
//   removing them first keeps every later move legal, since removing tiles
//   only ever frees others.
// - A face of four with three tiles free is branched on alone: every
//   clearing order pairs two of those three, and can do that first. Of its
//   options, keeping a free tile that blocks nothing (now or later) for the
//   blocked fourth does at least as well as keeping any other.
// - Sleep sets: a move proven to lose at a node is not tried again below its
//   siblings while both its tiles remain, since that would reach a
//   successor of a lost position. No clearing order from there pairs those
//   two tiles at all (it could pair them first), so the same list narrows
//   the pairings the rules above and the relaxation work with.
// - Pairs that can never pair (one tile bound to go before the other, or
//   proven by the pairing search to be in no clearing order) are never
//   formed, nor left behind by a move.
// - The relaxation (SolverBoard::Relax) proves many positions stuck.
// - A table of positions proven stuck (StuckTable).
// - Restarts with a different order of moves, keeping the table, so that a
//   bad first guess does not have to be refuted in full before a better
//   order is tried.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/tools/solver/Solver.h"
#include "game/tools/solver/SolverBoard.h"
#include "game/tools/solver/StuckTable.h"

namespace solver {

template <int W>
class PlaySearch {
  using Board = SolverBoard<W>;
  using Set = typename Board::Set;
  using State = typename Board::State;

  // A pair of free tiles of one face, a < b.
  struct Move {
    uint16_t a, b;
    int score;
    uint32_t key() const { return uint32_t(a) << 16 | b; }
  };
  static constexpr int64_t kFirstRun = 100;

  enum class Scanned { Removed, Moves, Stuck };

 public:
  explicit PlaySearch(const Board& board)
      : board_(board), mates_(size_t(board.size())), place_(size_t(board.size())) {}

  // Takes the board's present deal.
  void Start() {
    Refresh();
    narrowed_.clear();
    table_.Start();
    run_ = 0;
  }

  // Searches for at most `budget` more nodes, in runs of growing length:
  // Cleared (with `order`), Stuck, or Unknown when the budget ran out.
  // Another call goes on where this one stopped.
  SolveStatus Run(int64_t budget, int64_t& nodes, std::vector<std::array<int, 2>>& order) {
    int64_t spent = 0;
    SolveStatus status = SolveStatus::Unknown;
    Refresh();
    while (spent < budget) {
      runSeed_ = run_ == 0 ? 0 : SplitMixOf(uint64_t(run_));
      nodes_ = 0;
      limit_ = std::min(budget - spent, RunLength(run_));
      ++run_;
      aborted_ = false;
      path_.clear();
      moves_.clear();
      sleep_.clear();
      const bool won = Node(board_.Full(), 0, 0);
      spent += std::min(nodes_, limit_);
      if (won) {
        order = path_;
        status = SolveStatus::Cleared;
        break;
      }
      if (!aborted_) {
        status = SolveStatus::Stuck;
        break;
      }
    }
    nodes = spent;
    return status;
  }

 private:
  // Each tile's partners from what the board allows now: a search may
  // have ruled out pairs since.
  void Refresh() {
    // No bans: the sleep sets of an earlier deal or run must not narrow these.
    bannedBegin_ = bannedEnd_ = 0;
    sleepy_ = Set{};
    for (int t = 0; t < board_.size(); ++t) {
      mates_[size_t(t)] = Set{};
      (board_.FaceTiles(board_.FaceOf(t))).forEach([&](int m) {
        if (m != t && board_.Compatible(t, m)) mates_[size_t(t)].set(m);
      });
    }
    // Faces of four: only partners some whole pairing allows.
    allowed_.assign(size_t(board_.faceCount()), 0);
    for (int f = 0; f < board_.faceCount(); ++f) {
      const Set& tiles = board_.FaceTiles(f);
      if (tiles.count() != 4) continue;
      int t[4] = {0, 0, 0, 0}, k = 0;
      tiles.forEach([&](int x) {
        place_[size_t(x)] = uint8_t(k);
        t[k++] = x;
      });
      for (int x : t) mates_[size_t(x)] = Set{};
      allowed_[size_t(f)] = kLookedUp;
      for (int p = 1; p <= 3; ++p) {
        if (!PairingOpen(t, p)) continue;
        allowed_[size_t(f)] |= uint8_t(1 << p);
        for (int i = 0; i < 4; ++i) mates_[size_t(t[i])].set(t[Partner(p, i)]);
      }
    }
  }

  static uint64_t SplitMixOf(uint64_t x) { return SplitMix(x); }
  // Runs grow by half each time: a deal that needs a long search loses at
  // most a constant factor to the runs cut short.
  static int64_t RunLength(int run) {
    double length = double(kFirstRun);
    for (int i = 0; i < run && length < 1e15; ++i) length *= 1.5;
    return int64_t(length);
  }

  // Sleep sets and bans
  bool Banned(int a, int b) const {
    return sleepy_.test(a) && sleepy_.test(b) && InSleep(a, b, bannedBegin_, bannedEnd_);
  }
  bool InSleep(int a, int b, size_t begin, size_t end) const {
    const uint32_t key = PairKey(a, b);
    for (size_t i = begin; i < end; ++i)
      if (sleep_[i] == key) return true;
    return false;
  }
  static int SleepA(uint32_t key) { return int(key >> 16); }
  static int SleepB(uint32_t key) { return int(key & 0xffff); }

  // t0..t3 may go as {t0, tp} and the other two: neither pair has a tile
  // bound to go first, nor is banned.
  bool PairingOpen(const int t[4], int p) const {
    const int q = SecondPair(p), r = Partner(p, q);
    return board_.Compatible(t[0], t[p]) && board_.Compatible(t[q], t[r]) && !Banned(t[0], t[p]) &&
           !Banned(t[q], t[r]);
  }
  // The same for four tiles t of face f in any order, with what the board
  // allows looked up for a face of four (the four left of a larger face are
  // asked in full): `sleepy` tells whether any of them is in a sleep set.
  bool PairingFits(int f, const int t[4], int p, bool sleepy) const {
    if (!(allowed_[size_t(f)] & kLookedUp)) return PairingOpen(t, p);
    // The pairing of the tiles in slot order that pairs t[0] with t[p].
    const int a = place_[size_t(t[0])], b = place_[size_t(t[p])];
    const int inSlotOrder = a == 0 ? b : b == 0 ? a : 6 - a - b;
    if (!(allowed_[size_t(f)] >> inSlotOrder & 1)) return false;
    if (!sleepy) return true;
    const int q = SecondPair(p), r = Partner(p, q);
    return !Banned(t[0], t[p]) && !Banned(t[q], t[r]);
  }
  // Narrows the partners of a face of four to the pairings still open, for
  // the relaxation; RestoreMates undoes it.
  void NarrowMates(const int t[4], const bool open[4]) {
    for (int k = 0; k < 4; ++k) {
      narrowed_.push_back({t[k], mates_[size_t(t[k])]});
      mates_[size_t(t[k])] = Set{};
    }
    for (int p = 1; p <= 3; ++p)
      if (open[p])
        for (int i = 0; i < 4; ++i) mates_[size_t(t[i])].set(t[Partner(p, i)]);
  }
  void RestoreMates() {
    for (auto it = narrowed_.rbegin(); it != narrowed_.rend(); ++it)
      mates_[size_t(it->first)] = it->second;
    narrowed_.clear();
  }

  // Moves
  // Tiles that block many remaining tiles first; after the first run, with
  // some noise, so each run tries the moves in another order.
  void Push(const State& s, int a, int b) {
    int score = ((board_.slot(a).blocks | board_.slot(b).blocks) & s.present).count();
    if (runSeed_) {
      uint64_t h = runSeed_ ^ uint64_t(PairKey(a, b)) << 20 ^ s.hash;
      score = score * 64 + int(SplitMix(h) & 255);
    }
    moves_.push_back({uint16_t(std::min(a, b)), uint16_t(std::max(a, b)), score});
  }
  void RemovePair(State& s, int a, int b) {
    board_.Remove(s, a);
    board_.Remove(s, b);
    path_.push_back({a, b});
  }

  // One pass over the faces of the free tiles: removes what goes without a
  // choice (Removed: the moves found so far are then stale), or leaves the
  // moves to branch on on the stack (Moves), or finds a face that can no
  // longer be paired off (Stuck). Also narrows the partners of faces whose
  // pairings are banned or dominated, for the relaxation.
  Scanned Scan(State& s) {
    RestoreMates();
    Set seen;
    bool removed = false, stuck = false;
    const size_t moveMark = moves_.size();
    size_t groupBegin = 0, groupCount = 0;  // the face of three free with fewest options
    const Set freeNow = s.free;
    freeNow.forEach([&](int first) {
      const int f = board_.FaceOf(first);
      if (stuck || seen.test(f)) return;
      seen.set(f);
      const Set left = s.present & board_.FaceTiles(f);
      const Set open = s.free & board_.FaceTiles(f);
      if (open == left) {
        int a = -1;
        left.forEach([&](int x) {
          if (a < 0) {
            a = x;
          } else {
            RemovePair(s, a, x);
            a = -1;
          }
        });
        removed = true;
        return;
      }
      const int openCount = open.count();
      if (left.count() != 4) {
        // Faces on six tiles or more: every free pair that may pair.
        if (!removed && openCount >= 2)
          open.forEach([&](int a) {
            open.forEach([&](int b) {
              if (a < b && board_.Compatible(a, b) && !Banned(a, b)) Push(s, a, b);
            });
          });
        return;
      }
      // Free tiles first: t[0] is free, and with two free t[1] is the other.
      int t[4] = {0, 0, 0, 0}, k = 0;
      open.forEach([&](int x) { t[k++] = x; });
      left.minus(open).forEach([&](int x) { t[k++] = x; });
      const bool sleepy = sleepy_.intersects(left);
      bool pairing[4] = {false, PairingFits(f, t, 1, sleepy), PairingFits(f, t, 2, sleepy),
                         PairingFits(f, t, 3, sleepy)};
      if (openCount == 3) {
        // Pairing p keeps t[KeptBy(p)] for the blocked t[3].
        for (int keep = 0; keep < 3; ++keep) {
          if (board_.Matters(t[keep], s.present)) continue;
          for (int p = 1; p <= 3; ++p)
            if (KeptBy(p) != keep) pairing[p] = false;
          break;
        }
      }
      const int openPairings = int(pairing[1]) + int(pairing[2]) + int(pairing[3]);
      if (openPairings == 0) {
        stuck = true;
        return;
      }
      if (openPairings < 3) NarrowMates(t, pairing);
      if (openCount == 1) return;
      if (openCount == 2) {
        // {t0, t1} is pairing 1; the others wait for t2 or t3.
        if (!pairing[1]) return;
        if (openPairings == 1) {
          RemovePair(s, t[0], t[1]);
          removed = true;
        } else if (!removed) {
          Push(s, t[0], t[1]);
        }
        return;
      }
      if (openPairings == 1) {
        const int p = pairing[1] ? 1 : pairing[2] ? 2 : 3;
        FreePairOf(p, t, [&](int a, int b) { RemovePair(s, a, b); });
        removed = true;
        return;
      }
      if (removed || (groupCount != 0 && groupCount <= size_t(openPairings))) return;
      groupBegin = moves_.size();
      groupCount = size_t(openPairings);
      for (int p = 1; p <= 3; ++p)
        if (pairing[p]) FreePairOf(p, t, [&](int a, int b) { Push(s, a, b); });
    });
    if (stuck) return Scanned::Stuck;
    if (removed) return Scanned::Removed;
    if (groupCount != 0) {
      // Only the chosen face's options: move them to the front, drop the rest.
      std::copy(moves_.begin() + ptrdiff_t(groupBegin),
                moves_.begin() + ptrdiff_t(groupBegin + groupCount),
                moves_.begin() + ptrdiff_t(moveMark));
      moves_.resize(moveMark + groupCount);
    }
    return Scanned::Moves;
  }
  // With t0, t1, t2 free and t3 blocked: the free tile pairing p keeps for
  // t3, and the free pair it removes.
  static int KeptBy(int p) { return p == 3 ? 0 : 3 - p; }
  template <class F>
  static void FreePairOf(int p, const int t[4], F&& f) {
    if (p == 3)
      f(t[1], t[2]);
    else
      f(t[0], t[p]);
  }

  // Depth first with sleep sets: sleep_[sleepBegin, sleepEnd) holds the
  // moves proven to lose here while their tiles remain.
  bool Node(State s, size_t sleepBegin, size_t sleepEnd) {
    if (++nodes_ > limit_) {
      aborted_ = true;
      return false;
    }
    const int64_t nodesAtEntry = nodes_;
    const size_t pathMark = path_.size(), moveMark = moves_.size();
    bannedBegin_ = sleepBegin;
    bannedEnd_ = sleepEnd;
    sleepy_ = Set{};
    for (size_t i = sleepBegin; i < sleepEnd; ++i) {
      sleepy_.set(SleepA(sleep_[i]));
      sleepy_.set(SleepB(sleep_[i]));
    }
    auto lose = [&](bool store) {
      RestoreMates();
      moves_.resize(moveMark);
      path_.resize(pathMark);
      if (store) table_.Add(s.present, s.hash, 1);
      return false;
    };
    Scanned scanned;
    while ((scanned = Scan(s)) == Scanned::Removed) moves_.resize(moveMark);
    if (s.present.none()) return true;
    if (scanned == Scanned::Stuck) return lose(true);
    // A move proven to lose that the removals above have made: this position
    // follows from the lost one, so it is lost too. Only when they removed
    // its two tiles as one pair: paired otherwise (one with a tile the other
    // pair bound to go after it, say), this position need not follow from it.
    for (size_t i = sleepBegin; i < sleepEnd; ++i)
      if (!s.present.test(SleepA(sleep_[i])) && !s.present.test(SleepB(sleep_[i])))
        for (size_t k = pathMark; k < path_.size(); ++k)
          if (PairKey(path_[k][0], path_[k][1]) == sleep_[i]) return lose(true);
    if (table_.Contains(s.present, s.hash)) return lose(false);
    State left;
    const bool clearable = board_.Relax(s, mates_, left, nullptr);
    RestoreMates();
    if (!clearable) return lose(true);

    const size_t moveEnd = moves_.size();
    std::sort(moves_.begin() + ptrdiff_t(moveMark), moves_.begin() + ptrdiff_t(moveEnd),
              [](const Move& x, const Move& y) {
                if (x.score != y.score) return x.score > y.score;
                return x.key() < y.key();
              });
    for (size_t m = moveMark; m < moveEnd; ++m) {
      const Move move = moves_[m];
      if (InSleep(move.a, move.b, sleepBegin, sleepEnd)) continue;
      State child = s;
      board_.Remove(child, move.a);
      board_.Remove(child, move.b);
      const size_t childSleep = sleep_.size();
      auto carry = [&](uint32_t key) {
        if (child.present.test(SleepA(key)) && child.present.test(SleepB(key)))
          sleep_.push_back(key);
      };
      for (size_t i = sleepBegin; i < sleepEnd; ++i) carry(sleep_[i]);
      for (size_t i = moveMark; i < m; ++i) carry(moves_[i].key());
      path_.push_back({move.a, move.b});
      if (Node(child, childSleep, sleep_.size())) return true;
      sleep_.resize(childSleep);
      path_.pop_back();
      if (aborted_) break;
    }
    moves_.resize(moveMark);
    path_.resize(pathMark);
    if (!aborted_) table_.Add(s.present, s.hash, nodes_ - nodesAtEntry);
    return false;
  }

  const Board& board_;
  std::vector<Set> mates_;                     // per tile: partners it may still have
  // Per face of four: kLookedUp, and bit p for each pairing p the board
  // allows; per tile of such a face, its place among the four in slot order.
  static constexpr uint8_t kLookedUp = 1;
  std::vector<uint8_t> allowed_;
  std::vector<uint8_t> place_;
  std::vector<std::pair<int, Set>> narrowed_;  // mates_ entries a node narrowed, as they were
  size_t bannedBegin_ = 0, bannedEnd_ = 0;     // the sleep set of the node being scanned
  Set sleepy_;                                 // its pairs' tiles: most asks skip the list
  StuckTable<W> table_;

  std::vector<Move> moves_;      // the moves of every open node, deepest last
  std::vector<uint32_t> sleep_;  // the sleep sets of every open node, deepest last
  std::vector<std::array<int, 2>> path_;
  int64_t nodes_ = 0, limit_ = 0;
  int run_ = 0;
  uint64_t runSeed_ = 0;
  bool aborted_ = false;
};

}  // namespace solver
