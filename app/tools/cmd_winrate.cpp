// mahjong-tools winrate: estimates how often a level is cleared by playing
// it many times with the automatic player, through the game controller,
// in headless worlds on worker threads.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/tools/Command.h"
#include "app/tools/LayoutFile.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/tools/ai/WinRate.h"

namespace {

const char* kUsage =
    "usage: mahjong-tools winrate LAYOUT.json|MAPID [--games N] [--strategy random|highest]\n"
    "                             [--seed S] [--threads T] [--data-dir D] [--json]\n"
    "\n"
    "Plays the level N times with the automatic player and counts the games that end\n"
    "with the board cleared (wins) and with no free pair left (losses). A game whose\n"
    "last match leaves one free tile ends both ways, so wins + losses may exceed N.\n"
    "  MAPID          a level of the shipped chapters (its built-in layout)\n"
    "  LAYOUT.json    a layout file, dealt as the level editor deals it\n"
    "  --games N      games to play (default 1000)\n"
    "  --strategy S   random: any free pair (default); highest: a pair on the top layer\n"
    "  --seed S       seed of the batch (default 1); the same seed gives the same\n"
    "                 counts with any number of threads\n"
    "  --threads T    worker threads (default 1)\n"
    "  --data-dir D   the persistent data folder whose content cache the levels are\n"
    "                 read through (default: the game's own); results stay in memory\n"
    "  --json         one object {games,wins,losses,winPercent,losePercent,strategy,seed}\n";

struct Output {
  int games = 0, wins = 0, losses = 0;
  double winPercent = 0, losePercent = 0;
  std::string strategy;
  uint64_t seed = 0;
  template <class V>
  void Fields(V& v) {
    v("games", games);
    v("wins", wins);
    v("losses", losses);
    v("winPercent", winPercent);
    v("losePercent", losePercent);
    v("strategy", strategy);
    v("seed", seed);
  }
};

int WinRateCommand(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"games", "strategy", "seed", "threads", "data-dir"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("winrate", args.error());
  if (auto dir = args.Value("data-dir")) engine::platform::SetPersistentDataPath(*dir);
  if (args.positional().size() != 1)
    return tools::UsageError("winrate", "needs one LAYOUT.json or MAPID (try --help)");

  WinRateOptions options;
  options.games = int(args.Int("games", 1, 10'000'000).value_or(1000));
  options.seed = uint64_t(args.Int("seed", 0, INT64_MAX).value_or(1));
  options.threads = int(args.Int("threads", 1, 1024).value_or(1));
  if (!args.ok()) return tools::UsageError("winrate", args.error());
  const std::string strategy = args.Value("strategy").value_or("random");
  if (strategy != "random" && strategy != "highest")
    return tools::UsageError("winrate",
                             "--strategy must be random or highest, not '" + strategy + "'");
  options.highestLayer = strategy == "highest";
  options.groupConfig = engine::resources::LoadText("groupconfig").value_or("");

  const std::string what = args.positional()[0];
  std::string why;
  if (tools::IsMapId(what)) {
    options.mapId = std::stoi(what);
    if (!tools::ReadBuiltinLayout(what, why)) return tools::UsageError("winrate", why);
  } else {
    options.layout = tools::ReadLayoutFile(what, why);
    if (!options.layout) return tools::UsageError("winrate", why);
    options.mapId = options.layout->MapId;
  }

  std::atomic<int> done{0};
  std::mutex mutex;
  std::condition_variable cv;
  bool finished = false;
  WinRateResult result;
  std::thread worker([&] {
    WinRateResult r = RunWinRate(options, &done);
    std::lock_guard lock(mutex);
    result = r;
    finished = true;
    cv.notify_one();
  });
  {
    tools::Progress progress("winrate", options.games);
    std::unique_lock lock(mutex);
    while (!cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished; }))
      progress.Set(done.load());
    progress.Set(done.load());
  }
  worker.join();
  if (!result.ok) {
    std::fprintf(stderr, "mahjong-tools winrate: level %d could not be loaded\n", options.mapId);
    return 1;
  }

  Output out{result.games,         result.wins, result.losses, result.winPercent(),
             result.losePercent(), strategy,    options.seed};
  if (args.Flag("json")) {
    std::printf("%s\n", engine::serial::ToJson(out).c_str());
  } else {
    std::printf("games   %d\nwins    %d (%.2f%%)\nlosses  %d (%.2f%%)\nstrategy %s, seed %llu\n",
                out.games, out.wins, out.winPercent, out.losses, out.losePercent, strategy.c_str(),
                static_cast<unsigned long long>(out.seed));
  }
  return 0;
}

}  // namespace

MAHJONG_TOOL("winrate", "estimate how often a level is cleared (automatic player)", WinRateCommand);
