// Dealing on the board: the step simulation that groups tiles into steps of
// pairs that are free together, and faces given pair by pair within steps.
#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/GameBroad.h"

namespace {

// Takes the entry at a uniformly random position, keeping the others in order.
template <class T>
T TakeRandom(std::vector<T>& from) {
  const int at = engine::RandomRange(0, int(from.size()));
  T picked = from[size_t(at)];
  from.erase(from.begin() + at);
  return picked;
}

}  // namespace

// ---------------------------------------------------------------------------
// Steps

std::optional<CardList> GameBroad::RandomCard(std::vector<int>& listViewPercents,
                                              const CardList& listCard, int /*viewCount*/,
                                              int viewRandomIndex) {
  const SlotIndex& index = IndexFor(listCard);
  const size_t n = listCard.size();
  CardList result;
  result.reserve(n);
  dealtOrder_.clear();
  auto deal = [&](uint32_t k) {
    result.push_back(listCard[k]);
    dealtOrder_.push_back(k);
  };

  // Removed tiles first, then the kept steps, both walked from the back.
  std::vector<uint8_t> out(n, 0);
  for (size_t k = n; k-- > 0;) {
    if (listCard[k]->isRemoved) {
      deal(uint32_t(k));
      out[k] = 1;
    }
  }
  viewRandomIndex = std::max(viewRandomIndex, 0);
  std::map<int, int> kept;
  for (size_t k = n; k-- > 0;) {
    const CardData& c = *listCard[k];
    if (out[k] || c.viewIndex == -1 || c.viewIndex >= viewRandomIndex) continue;
    deal(uint32_t(k));
    out[k] = 1;
    ++kept[c.viewIndex];
  }
  ListAvailableCount = {};
  for (const auto& [step, count] : kept)
    if (step >= 0) ListAvailableCount.push_back(count);
  cacheStepCount = viewRandomIndex;

  std::vector<uint32_t> work;  // list indices still to deal, in list order
  work.reserve(n);
  for (size_t k = 0; k < n; ++k)
    if (!out[k]) work.push_back(uint32_t(k));
  int remaining = int(work.size());
  const int startCount = remaining;
  if (remaining == 0) return result;

  if (listViewPercents.empty()) listViewPercents.push_back(100);

  present_.assign(n, 0);
  for (uint32_t w : work) present_[index.SortedPos(w)] = 1;

  std::vector<uint32_t> candidates;
  candidates.reserve(n);
  for (;;) {
    const int s = cacheStepCount;
    // Candidates are fixed for the whole step: tiles freed by this step's
    // pairs wait for the next one.
    candidates.clear();
    for (uint32_t w : work) {
      CardData& c = *listCard[w];
      c.canClick = !index.Blocked(w, present_.data());
      if (c.canClick) candidates.push_back(w);
    }
    ListAvailableCount.push_back(int(candidates.size()));

    const size_t last = listViewPercents.size() - 1;
    const int percent = listViewPercents[std::min(size_t(s), last)];
    float wanted = float(percent) / 100.0f * float(candidates.size() / 2);
    if (wanted <= 0) wanted = 1;

    bool failed = false;
    for (int taken = 0; float(taken) < wanted; ++taken) {
      if (candidates.size() < 2) {
        if (remaining == 2) {
          // The last two tiles close the current step, free or not.
          for (uint32_t w : work) {
            listCard[w]->viewIndex = s;
            deal(w);
          }
          return result;
        }
        engine::LogWarning("listAvailable: " + std::to_string(candidates.size()));
        for (uint32_t w : work) engine::Log(std::to_string(listCard[w]->uniqueId));
        failed = true;
        break;
      }
      if (candidates.size() == 3) {
        // Of three, the lowest is left for later: it may still be needed to
        // pair the tiles that lie around it.
        auto lowest = std::min_element(
            candidates.begin(), candidates.end(),
            [&](uint32_t a, uint32_t b) { return listCard[a]->layer < listCard[b]->layer; });
        candidates.erase(lowest);
      }
      const uint32_t first = TakeRandom(candidates);
      const uint32_t second = TakeRandom(candidates);
      for (uint32_t w : {first, second}) {
        listCard[w]->viewIndex = s;
        work.erase(std::find(work.begin(), work.end(), w));
        present_[index.SortedPos(w)] = 0;
        deal(w);
      }
      remaining -= 2;
    }

    ++cacheStepCount;
    if (remaining == 0) return result;
    if (failed) {
      engine::LogError("listAvailable count == 0  count: " + std::to_string(remaining) + "  " +
                       std::to_string(result.size()) + "  cCount: " + std::to_string(startCount));
      return std::nullopt;
    }
  }
}

// When every attempt fails the tiles get back the steps they had, so the
// board stays exactly as it was and can still be played (and re-faced on
// its old steps).
bool GameBroad::RandomMap(std::vector<int>& listViewPercents, int viewCount) {
  CardList copy = listCard;
  std::vector<int> steps(copy.size());
  for (size_t i = 0; i < copy.size(); ++i) steps[i] = copy[i]->viewIndex;
  for (int attempt = 0; attempt < 5; ++attempt) {
    for (auto& c : copy) c->canClick = false;
    if (auto dealt = RandomCard(listViewPercents, copy, viewCount, 0)) {
      // The index was built for copy; the new list is the same tiles reordered.
      index_.Reorder(dealtOrder_);
      listCard = std::move(*dealt);
      RefreshSlot();
      return true;
    }
  }
  for (size_t i = 0; i < copy.size(); ++i) copy[i]->viewIndex = steps[i];
  RefreshSlot();
  return false;
}

// ---------------------------------------------------------------------------
// Faces

// Remaining tiles are grouped by step, groups in the order their step first
// occurs in listCard, and paired at random within a group. An odd group
// hands its last tile on to the next group. A group of one tile with
// nothing handed on cannot be paired and keeps its face.
template <class DrawFace>
void GameBroad::DealFaces(DrawFace&& drawFace) {
  std::vector<int> steps;
  std::vector<std::vector<int>> groups;
  for (size_t i = 0; i < listCard.size(); ++i) {
    const CardData& c = *listCard[i];
    if (c.isRemoved) continue;
    // Tiles usually stand in step order, so the last group is tried first.
    size_t g = steps.size();
    if (g > 0 && steps.back() == c.viewIndex) {
      g = steps.size() - 1;
    } else {
      g = size_t(std::find(steps.begin(), steps.end(), c.viewIndex) - steps.begin());
      if (g == steps.size()) {
        steps.push_back(c.viewIndex);
        groups.emplace_back();
      }
    }
    groups[g].push_back(int(i));
  }

  int carried = -1;
  for (size_t g = 0; g < groups.size(); ++g) {
    std::vector<int>& group = groups[g];
    if (carried >= 0) {
      group.push_back(carried);
      carried = -1;
    }
    if (group.size() % 2 != 0)
      engine::LogError("Error group " + std::to_string(steps[g]) + "  " +
                       std::to_string(group.size()));
    if (group.size() == 1) continue;
    while (!group.empty()) {
      const int a = TakeRandom(group);
      const int b = TakeRandom(group);
      if (std::optional<int> face = drawFace()) {
        listCard[size_t(a)]->index = *face;
        listCard[size_t(b)]->index = *face;
      }
      if (group.size() == 1) {
        carried = group.front();
        break;
      }
    }
  }
  // A tile still carried after the last group keeps its face.
}

void GameBroad::RandomViewIndex(int viewCount, int groupCount) {
  const int64_t n = int64_t(listCard.size());
  int64_t perFace = groupCount;
  if (viewCount > 0 && n > 2 * int64_t(viewCount) * perFace)
    perFace += 2 * ((n - 2 * int64_t(viewCount) * perFace) / viewCount) + 1;
  // The pool holds each face perFace times in a row, face 0 first.
  std::vector<int> pool;
  if (viewCount > 0 && perFace > 0) pool.reserve(size_t(int64_t(viewCount) * perFace));
  for (int face = 0; face < viewCount; ++face)
    for (int64_t k = 0; k < perFace; ++k) pool.push_back(face);
  // The pool always holds a face per pair; an empty one (no faces at all)
  // leaves the tiles' faces as they were.
  DealFaces([&]() -> std::optional<int> {
    if (pool.empty()) return std::nullopt;
    return TakeRandom(pool);
  });
}

void GameBroad::UpdateViewIndex(std::vector<int> views) {
  bool shortLogged = false;
  DealFaces([&]() -> std::optional<int> {
    if (views.empty()) {
      // One face per pair is the caller's promise; a pair beyond it keeps
      // its faces rather than reading past the list.
      if (!shortLogged) engine::LogError("UpdateViewIndex: fewer faces than pairs");
      shortLogged = true;
      return std::nullopt;
    }
    return TakeRandom(views);
  });
}

// ---------------------------------------------------------------------------
// Level tools

void GameBroad::InitToolData() {
  std::map<int, int> counts;
  int highest = -1;
  for (const auto& c : listCard) {
    ++counts[c->viewIndex];
    highest = std::max(highest, c->viewIndex);
  }
  cacheStepCount = highest;
  engine::Log(std::to_string(cacheStepCount));
  ListAvailableCount = {};
  for (const auto& [step, count] : counts)
    if (step >= 0 && step <= highest) ListAvailableCount.push_back(count);
}

// Every free tile is taken at once, pass after pass. A pass is never empty:
// the tile with the smallest x on the highest layer is always free.
std::vector<int> GameBroad::getListStep(const CardList& list) {
  for (const auto& c : list) c->isRemoved = false;
  const SlotIndex& index = IndexFor(list);
  const size_t n = list.size();
  present_.assign(n, 1);
  std::vector<uint32_t> work(n);
  std::iota(work.begin(), work.end(), 0u);
  std::vector<uint32_t> taken;
  std::vector<int> passes;
  while (!work.empty()) {
    taken.clear();
    size_t kept = 0;
    for (uint32_t w : work) {
      CardData& c = *list[w];
      c.canClick = !index.Blocked(w, present_.data());
      if (c.canClick)
        taken.push_back(w);
      else
        work[kept++] = w;
    }
    work.resize(kept);
    for (uint32_t w : taken) present_[index.SortedPos(w)] = 0;
    passes.push_back(int(taken.size()));
  }
  return passes;
}
