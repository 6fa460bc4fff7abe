// mahjong-tools lzma: packs a file into the LZMA container of server-side
// content packs, or unpacks one, so content teams can inspect what the
// server holds.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tools/Command.h"
#include "engine/assets/LzmaContainer.h"

namespace {

// Hands two paths to the engine's LZMA file functions, with the first argument choosing the
// direction. Run keeps no data itself: the engine call does the reading and writing and reports
// through a bool and an error text. Wrong arguments end in UsageError, a failed conversion in exit
// 1.
const char* kUsage =
    "usage: mahjong-tools lzma compress|decompress IN OUT\n"
    "\n"
    "The container: 5 LZMA property bytes, the unpacked length as 4 bytes\n"
    "little-endian, then a raw LZMA1 stream (written without an end marker;\n"
    "read with or without one). OUT is replaced only when the whole file\n"
    "was processed.\n";

int Run(const std::vector<std::string>& argv) {
  tools::Args args(argv, {}, {});
  if (args.Flag("help")) return tools::PrintUsage(kUsage);
  if (!args.ok()) return tools::UsageError("lzma", args.error());
  const auto& pos = args.positional();
  if (pos.size() != 3) return tools::UsageError("lzma", "needs compress|decompress IN OUT");
  std::string error;
  bool ok = false;
  if (pos[0] == "compress") {
    ok = engine::assets::LzmaCompressFile(pos[1], pos[2], &error);
  } else if (pos[0] == "decompress") {
    ok = engine::assets::LzmaDecompressFile(pos[1], pos[2], &error);
  } else {
    // Returns before either engine call, so a mistyped mode leaves OUT untouched.
    return tools::UsageError("lzma", "unknown mode '" + pos[0] + "' (compress or decompress)");
  }
  if (!ok) {
    // The message is headed by the input path in both directions, even if the trouble lay with
    // OUT.
    std::fprintf(stderr, "mahjong-tools lzma: %s: %s\n", pos[1].c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

MAHJONG_TOOL("lzma", "pack or unpack the LZMA container of server content", Run);
