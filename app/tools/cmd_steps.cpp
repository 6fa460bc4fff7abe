// mahjong-tools steps: the peel profile of a layout (how many tiles are free
// in each pass when every free tile is taken at once) and its tile count per
// stored step. With --write-steps it first recomputes the steps with the
// step simulation, as the level editor does, and writes them back.
//
// The shipped levels get their steps this way (assets/layouts/make_levels.sh
// runs it with each level's step percentage and seed); slot order is kept,
// so the same percentage and seed give the same file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "app/tools/LayoutFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/board/GameBroad.h"

namespace {

const char* kUsage =
    "usage: mahjong-tools steps LAYOUT.json [--json] [--write-steps [--seed N]]\n"
    "\n"
    "Prints the layout's peel profile (free tiles per pass when every free tile is\n"
    "taken at once) and its tile count per stored step.\n"
    "  --write-steps  recompute the steps with the step simulation (the layout's\n"
    "                 ViewUnlockPercents, up to 100 attempts) and write them into\n"
    "                 the file; only steps whose tiles are all free together once\n"
    "                 the earlier steps are gone are accepted\n"
    "  --seed N       seed of the random source for --write-steps (default 1)\n"
    "  --json         {\"tiles\":N,\"peel\":[...],\"steps\":[...]}\n";

struct StepsOutput {
  int tiles = 0;
  std::vector<int> peel;
  std::vector<int> steps;
  template <class V>
  void Fields(V& v) {
    v("tiles", tiles);
    v("peel", peel);
    v("steps", steps);
  }
};

// Every tile of a step is free once all earlier steps are gone, so the
// pairs of a step can be taken in any order.
bool StepsAreSound(const CardList& tiles) {
  int highest = -1;
  for (const auto& c : tiles) highest = std::max(highest, c->viewIndex);
  for (int s = 0; s <= highest; ++s) {
    for (const auto& c : tiles) c->isRemoved = c->viewIndex < s;
    for (const auto& c : tiles)
      if (c->viewIndex == s && GameBroad::checkCannotActive(tiles, *c)) return false;
  }
  for (const auto& c : tiles) c->isRemoved = false;
  return true;
}

int Steps(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"seed"}, {"json", "write-steps"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("steps", args.error());
  if (args.positional().size() != 1)
    return tools::UsageError("steps", "needs one LAYOUT.json (try --help)");
  const auto seed = args.Int("seed", 0, INT64_MAX);
  if (!args.ok()) return tools::UsageError("steps", args.error());
  const std::string path = args.positional()[0];

  std::string why;
  auto map = tools::ReadLayoutFile(path, why);
  if (!map) return tools::UsageError("steps", why);

  engine::SetLogEcho(false);  // the simulation's dead ends are retried, not news
  if (args.Flag("write-steps")) {
    engine::RandomSeed(uint64_t(seed.value_or(1)));
    GameBroad broad({}, GameBroad::Processor(map->Positions), 42, 2);
    bool done = false;
    for (int attempt = 1; attempt <= 100 && !done; ++attempt) {
      for (const auto& c : broad.listCard) c->isRemoved = false;
      auto dealt = broad.RandomCard(map->ViewUnlockPercents, broad.listCard, 42, 0);
      if (!dealt || !StepsAreSound(*dealt)) continue;
      for (const auto& c : *dealt) map->Positions[size_t(c->uniqueId)].view = c->viewIndex;
      if (!engine::platform::WriteFileAtomic(path, map->ToJson()))
        return tools::UsageError("steps", "cannot write '" + path + "'");
      std::fprintf(stderr, "wrote %s (attempt %d)\n", path.c_str(), attempt);
      done = true;
    }
    if (!done) return tools::UsageError("steps", "no sound steps in 100 attempts");
  }

  StepsOutput out;
  out.tiles = int(map->Positions.size());
  GameBroad broad({}, GameBroad::Processor(map->Positions), 42, 2);
  broad.InitToolData();
  out.steps = broad.ListAvailableCount;
  out.peel = broad.getListStep(broad.listCard);

  if (args.Flag("json")) {
    std::printf("%s\n", engine::serial::ToJson(out).c_str());
    return 0;
  }
  std::printf("tiles: %d\npeel:", out.tiles);
  for (int n : out.peel) std::printf(" %d", n);
  std::printf("\nsteps:");
  for (int n : out.steps) std::printf(" %d", n);
  std::printf("\n");
  return 0;
}

}  // namespace

MAHJONG_TOOL("steps", "peel profile and per-step tile counts of a layout", Steps);
