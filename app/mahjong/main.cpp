// mahjong: the game. Until the engine's frame loop lands this only parses the
// command line and runs the requested number of empty frames.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::strtol(argv[++i], nullptr, 10);
  }
  engine::Log("mahjong: " + std::to_string(frames) + " frames");
  return 0;
}
