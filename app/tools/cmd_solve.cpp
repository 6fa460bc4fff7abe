// mahjong-tools solve: decides, with every tile's face known, whether a
// deal of a layout can be cleared, and shows one clearing order when it
// can. For level production: which deals of a layout are dead from the
// start, and a check that the game's own dealing only makes clearable ones.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "app/tools/LayoutFile.h"
#include "engine/core/Random.h"
#include "engine/serial/Json.h"
#include "game/tools/solver/BlockGraph.h"
#include "game/tools/solver/Deals.h"
#include "game/tools/solver/SolveBatch.h"
#include "game/tools/solver/Solver.h"

namespace {

// Decides deals of one layout in a batch. Whichever of the four sources is chosen, it is reduced
// to a count and a makeDeal function from deal index to faces, so a single solving loop serves
// them all. The layout's Positions fix the slot numbering used by the faces, the BlockGraph and
// the printed pairs. Each answer comes back through a callback that tallies it in Summary and
// prints it, and the totals follow once the batch is done. Only level deals let the answers affect
// the exit code.
const char* kUsage =
    "usage: mahjong-tools solve LAYOUT.json|MAPID (--faces F0,F1,... | --deals-file FILE |\n"
    "                           --random N) [--seed S] [--threads T] [--limit NODES] [--json]\n"
    "       mahjong-tools solve --level-deals MAPID [--deals N] [--seed S] [--threads T]\n"
    "                           [--limit NODES] [--json]\n"
    "\n"
    "Solves deals with every face known: 'cleared' with one order of pairs that clears\n"
    "the board, 'stuck' when no order does (proven by the search), 'unknown' when the\n"
    "search reached its node limit first. Prints a line per deal (its answer, the\n"
    "positions searched, the time spent on it, and for a cleared deal the pairs of\n"
    "slots in the order removed), then a summary.\n"
    "  MAPID            a level of the shipped chapters (its built-in layout)\n"
    "  --faces ...      one deal: the face of each slot, in the order of the layout's\n"
    "                   Positions (as deal --faces)\n"
    "  --deals-file F   one deal a line, faces comma-separated in the same order\n"
    "  --random N       N uniformly random deals: tiles/4 kinds of four tiles, plus one\n"
    "                   pair of a further kind when tiles % 4 = 2\n"
    "  --level-deals M  deals of level M (or of a layout file) as a level start makes\n"
    "                   them, on the stored steps; each must be clearable (exit 1 if not)\n"
    "  --deals N        how many level deals (default 100)\n"
    "  --seed S         seed of the random and level deals (default 1); deal i always\n"
    "                   gets the same faces\n"
    "  --threads T      worker threads (default 1); the answers do not depend on it\n"
    "  --limit NODES    positions searched per deal before answering 'unknown'\n"
    "                   (default 50000000)\n"
    "  --json           per deal {\"deal\",\"result\",\"nodes\",\"ms\",\"order\"} (the order only\n"
    "                   when cleared), then "
    "{\"deals\",\"cleared\",\"stuck\",\"unknown\",\"seconds\"}\n";

// Times are rounded (a deal's ms to the microsecond, the batch's seconds to
// the millisecond): enough to compare, short to read.
double Rounded(double value, double unit) {
  // Rounds to the nearest multiple of unit, which must not be zero: 1.23456 with unit 0.001
  // becomes 1234.56, then 1235, then about 1.235.
  return std::round(value / unit) * unit;
}

// One deal's JSON object; the strings in Fields are the keys a reader of the output depends on.
struct DealLine {
  int64_t deal = 0;
  std::string result;
  int64_t nodes = 0;
  double ms = 0;
  // Each inner vector holds two slot indexes, the pair removed at that step.
  std::vector<std::vector<int>> order;
  template <class V>
  void Fields(V& v) {
    v("deal", deal);
    v("result", result);
    v("nodes", nodes);
    v("ms", ms);
    // Leaves the key out altogether for other results, rather than writing an empty list. The test
    // compares text, so it must match what SolveStatusName returns for Cleared.
    if (result == "cleared") v("order", order);
  }
};

// Totals of the batch. deals is set before solving starts, while the three result counters grow by
// one per answer and together reach deals when every deal has been answered.
struct Summary {
  int64_t deals = 0, cleared = 0, stuck = 0, unknown = 0;
  double seconds = 0;
  template <class V>
  void Fields(V& v) {
    v("deals", deals);
    v("cleared", cleared);
    v("stuck", stuck);
    v("unknown", unknown);
    v("seconds", seconds);
  }
};

// Prints one answer as a single line in either format. limit appears only in the text form of an
// unknown result; the JSON form carries the rounded time, the text form leaves rounding to %.3f.
void PrintDeal(const DealAnswer& a, int64_t limit, bool json) {
  const SolveResult& r = a.result;
  if (json) {
    DealLine line{a.deal, SolveStatusName(r.status), r.nodes, Rounded(a.ms, 0.001), {}};
    for (const auto& pair : r.order) line.order.push_back({pair[0], pair[1]});
    std::printf("%s\n", engine::serial::ToJson(line).c_str());
    return;
  }
  std::string text = "deal " + std::to_string(a.deal) + ": ";
  switch (r.status) {
    case SolveStatus::Cleared:
      text += "cleared";
      break;
    case SolveStatus::Stuck:
      text += "stuck";
      break;
    case SolveStatus::Unknown:
      text += "unknown (node limit " + std::to_string(limit) + " reached)";
      break;
  }
  // The fixed text and a 19-digit node count take 32 characters, leaving 31 for the time; snprintf
  // cuts a longer one instead of overrunning.
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, ", %lld nodes, %.3f ms", static_cast<long long>(r.nodes),
                a.ms);
  text += numbers;
  // With an order the line reads like "deal 0: cleared, 57 nodes, 0.042 ms: 3-7 1-4"; without one
  // it ends after the time.
  if (!r.order.empty()) text += ":";
  for (const auto& pair : r.order) {
    text += ' ';
    text += std::to_string(pair[0]);
    text += '-';
    text += std::to_string(pair[1]);
  }
  std::printf("%s\n", text.c_str());
}

// The lines of a deals file, each checked against the layout's slot count.
bool ReadDealsFile(const std::string& path, size_t slots, std::vector<std::vector<int>>& deals,
                   std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot read '" + path + "'";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline strips only the newline, so a file with CRLF endings would otherwise leave a
    // carriage return after the last face.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::vector<int> faces;
    const std::string where = path + " line " + std::to_string(number) + ": ";
    if (!tools::ParseFaces(line, Solver::kMaxTiles, faces, why)) {
      why = where + why;
      return false;
    }
    // Faces are matched to slots by position, so a short or long line cannot be used; one such
    // line rejects the whole file.
    if (faces.size() != slots) {
      why = where + std::to_string(faces.size()) + " faces for " + std::to_string(slots) + " slots";
      return false;
    }
    deals.push_back(std::move(faces));
  }
  // A file of nothing but blank lines passes the loop without an error and is refused here.
  if (deals.empty()) why = "'" + path + "' holds no deal";
  return !deals.empty();
}

int Solve(const std::vector<std::string>& argv) {
  tools::Args args(
      argv, {"faces", "deals-file", "random", "seed", "threads", "limit", "level-deals", "deals"},
      {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("solve", args.error());
  const auto random = args.Int("random", 1, 100'000'000);
  const auto levelDeals = args.Int("deals", 1, 100'000'000);
  const uint64_t seed = uint64_t(args.Int("seed", 0, INT64_MAX).value_or(1));
  const int threads = int(args.Int("threads", 1, 1024).value_or(1));
  const int64_t limit = args.Int("limit", 1, INT64_MAX).value_or(Solver::kDefaultNodeLimit);
  // Checked a second time because the Int calls above can report values that are malformed or out
  // of range.
  if (!args.ok()) return tools::UsageError("solve", args.error());

  const auto faces = args.Value("faces");
  const auto dealsFile = args.Value("deals-file");
  const auto level = args.Value("level-deals");
  // Counts the sources present: --faces with --random gives 2 and no source gives 0, both refused.
  const int sources = int(faces.has_value()) + int(dealsFile.has_value()) +
                      int(random.has_value()) + int(level.has_value());
  if (sources != 1)
    return tools::UsageError(
        "solve", "give one of --faces, --deals-file, --random or --level-deals (try --help)");
  if (levelDeals && !level) return tools::UsageError("solve", "--deals goes with --level-deals");
  // --level-deals already names the layout, so a positional argument would be a second one; the
  // other sources need exactly one.
  if (level ? !args.positional().empty() : args.positional().size() != 1)
    return tools::UsageError("solve", level ? "--level-deals takes no LAYOUT.json or MAPID"
                                            : "needs one LAYOUT.json or MAPID (try --help)");

  std::string why;
  const std::string what = level ? *level : args.positional()[0];
  const auto map = tools::ReadLayout(what, why);
  if (!map) return tools::UsageError("solve", why);
  const size_t slots = map->Positions.size();
  // Tested before any faces are read or made, which also keeps the later int(slots) conversion in
  // range.
  if (slots > size_t(Solver::kMaxTiles))
    return tools::UsageError("solve", "'" + what + "' has " + std::to_string(slots) +
                                          " tiles; the solver takes at most " +
                                          std::to_string(Solver::kMaxTiles));

  std::vector<std::vector<int>> given;
  if (faces) {
    given.emplace_back();
    if (!tools::ParseFaces(*faces, Solver::kMaxTiles, given.back(), why))
      return tools::UsageError("solve", "--faces: " + why);
    if (given.back().size() != slots)
      return tools::UsageError("solve", "--faces has " + std::to_string(given.back().size()) +
                                            " faces for " + std::to_string(slots) + " slots");
  } else if (dealsFile && !ReadDealsFile(*dealsFile, slots, given, why)) {
    return tools::UsageError("solve", why);
  }

  int64_t count = int64_t(given.size());
  // Serves --faces and --deals-file, and is replaced below for the generated sources. It refers to
  // given instead of copying it, so given must stay unchanged until SolveBatch returns.
  std::function<std::vector<int>(int64_t)> makeDeal = [&](int64_t i) { return given[size_t(i)]; };
  if (random) {
    count = *random;
    // The faces come from seed and i alone, with no generator carried from deal to deal, so deal 7
    // is the same whatever the count or number of threads.
    makeDeal = [&](int64_t i) { return RandomFaces(int(slots), engine::BatchSeed(seed, i)); };
  } else if (level) {
    count = levelDeals.value_or(100);
    makeDeal = [&](int64_t i) { return LevelFaces(map, engine::BatchSeed(seed, i)); };
  }

  const bool json = args.Flag("json");
  // Built once and used for the whole batch, since blocking depends on where the slots are and not
  // on their faces.
  const BlockGraph graph(map->Positions);
  Summary summary;
  summary.deals = count;
  const auto start = std::chrono::steady_clock::now();
  {
    // The inner block ends progress before the summary is printed.
    tools::Progress progress("solve", count);
    // The callback updates the counters and prints without a lock, so it relies on being called
    // for one deal at a time.
    SolveBatch(graph, count, makeDeal, {threads, limit}, [&](const DealAnswer& a) {
      switch (a.result.status) {
        case SolveStatus::Cleared:
          ++summary.cleared;
          break;
        case SolveStatus::Stuck:
          ++summary.stuck;
          break;
        case SolveStatus::Unknown:
          ++summary.unknown;
          break;
      }
      PrintDeal(a, limit, json);
      // Deal indexes start at 0, so finishing deal 0 reports 1 of count.
      progress.Set(a.deal + 1);
    });
  }
  summary.seconds = Rounded(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.001);

  if (json) {
    std::printf("%s\n", engine::serial::ToJson(summary).c_str());
  } else {
    // count cannot be zero in the division: given holds at least one deal and the options start at
    // 1. Three stuck deals of 200 print as 1.50%.
    std::printf("deals %lld, cleared %lld, stuck %lld (%.2f%%), unknown %lld, %.3f s\n",
                static_cast<long long>(summary.deals), static_cast<long long>(summary.cleared),
                static_cast<long long>(summary.stuck), summary.stuck * 100.0 / double(count),
                static_cast<long long>(summary.unknown), summary.seconds);
  }
  // Unknown counts against the level as stuck does: 99 cleared and 1 unknown of 100 exits 1. A
  // higher --limit may settle such a deal.
  if (level && summary.cleared != count) {
    std::fprintf(stderr,
                 "mahjong-tools solve: %lld of %lld deals of '%s' are not shown clearable; dealing "
                 "on the stored steps should only make clearable deals\n",
                 static_cast<long long>(count - summary.cleared), static_cast<long long>(count),
                 what.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

MAHJONG_TOOL("solve", "decide whether deals can be cleared, with a clearing order", Solve);
