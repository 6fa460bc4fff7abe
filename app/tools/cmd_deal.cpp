// mahjong-tools deal: builds a level's board from a layout file exactly as a
// level start does and prints every tile and the free pairs, so a level
// designer can see what the player gets for a given seed.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "app/tools/LayoutFile.h"
#include "engine/core/Random.h"
#include "engine/serial/Json.h"
#include "game/board/GameModel.h"

namespace {

const char* kUsage =
    "usage: mahjong-tools deal LAYOUT.json [--seed N] [--faces F0,F1,...] [--json]\n"
    "\n"
    "Builds the board as a level start does (stored steps, fresh faces) and prints,\n"
    "per tile in board order: uniqueId, x, y, layer, step, face and whether it is\n"
    "free; then the free pairs (listCanMatch).\n"
    "  --seed N     seed of the random source (default: the engine's fixed seed)\n"
    "  --faces ...  give slot i face Fi instead of dealing (one face per slot)\n"
    "  --json       one JSON object {\"tiles\":[...],\"listCanMatch\":[...]}\n";

struct TileRow {
  int uniqueId = 0, x = 0, y = 0, layer = 0, step = 0, face = 0;
  bool free = false;
  template <class V>
  void Fields(V& v) {
    v("uniqueId", uniqueId);
    v("x", x);
    v("y", y);
    v("layer", layer);
    v("step", step);
    v("face", face);
    v("free", free);
  }
};

struct DealOutput {
  std::vector<TileRow> tiles;
  std::vector<int> listCanMatch;
  template <class V>
  void Fields(V& v) {
    v("tiles", tiles);
    v("listCanMatch", listCanMatch);
  }
};

int Deal(const std::vector<std::string>& argv) {
  tools::Args args(argv, {"seed", "faces"}, {"json"});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("deal", args.error());
  if (args.positional().size() != 1)
    return tools::UsageError("deal", "needs one LAYOUT.json (try --help)");
  const auto seed = args.Int("seed", 0, INT64_MAX);
  if (!args.ok()) return tools::UsageError("deal", args.error());

  std::string why;
  auto map = tools::ReadLayoutFile(args.positional()[0], why);
  if (!map) return tools::UsageError("deal", why);

  GameModel model;
  std::vector<int> faces;
  if (auto text = args.Value("faces")) {
    if (!tools::ParseFaces(*text, model.CardViewCount, faces, why))
      return tools::UsageError("deal", "--faces: " + why);
    if (faces.size() != map->Positions.size())
      return tools::UsageError("deal", "--faces has " + std::to_string(faces.size()) +
                                           " faces for " + std::to_string(map->Positions.size()) +
                                           " slots");
  }

  if (seed) engine::RandomSeed(uint64_t(*seed));
  model.RandomMapData(map);
  if (!faces.empty()) {
    for (const auto& c : model.GetAllCard()) c->index = faces[size_t(c->uniqueId)];
    model.refreshSlot();
  }

  DealOutput out;
  for (const auto& c : model.GetAllCard())
    out.tiles.push_back(
        {c->uniqueId, c->position.x, c->position.y, c->layer, c->viewIndex, c->index, c->canClick});
  out.listCanMatch = model.getListCanMatch();

  if (args.Flag("json")) {
    std::printf("%s\n", engine::serial::ToJson(out).c_str());
    return 0;
  }
  std::printf("uniqueId\tx\ty\tlayer\tstep\tface\tfree\n");
  for (const TileRow& t : out.tiles)
    std::printf("%d\t%d\t%d\t%d\t%d\t%d\t%s\n", t.uniqueId, t.x, t.y, t.layer, t.step, t.face,
                t.free ? "true" : "false");
  std::printf("listCanMatch:");
  for (int id : out.listCanMatch) std::printf(" %d", id);
  std::printf("\n");
  return 0;
}

}  // namespace

MAHJONG_TOOL("deal", "deal a layout as a level start does and print the board", Deal);
