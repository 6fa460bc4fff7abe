// mahjong-tools: level production and content tools. One subcommand per
// cmd_*.cpp file; see Command.h for the conventions they share.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tools/Command.h"

static void PrintHelp() {
  std::printf("usage: mahjong-tools COMMAND [ARGS...]\n\ncommands:\n");
  for (const auto& [name, cmd] : tools::Commands()) {
    std::printf("  %-16s %s\n", name.c_str(), cmd.summary.c_str());
  }
  std::printf("\n'mahjong-tools COMMAND --help' tells more about one command.\n");
}

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
    PrintHelp();
    return argc < 2 ? 2 : 0;
  }
  const std::string name = argv[1];
  auto it = tools::Commands().find(name);
  if (it == tools::Commands().end()) {
    std::fprintf(stderr, "mahjong-tools: unknown command '%s' (try --help)\n", name.c_str());
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  return it->second.run(args);
}
