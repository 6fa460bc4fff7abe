// The layout generator for production runs (`mahjong-tools generate`): the
// tools scene headless, with its generator driven as its button drives it,
// but with its attempts made ahead, without a frame each. On one thread
// everything runs in the scene's world; on more, the attempts have a
// thread of their own and each layout's test games after the first are
// played in worker worlds on every thread asked for. Same seed, same
// layouts and win rates as the scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/tools/generator/RandomData.h"

struct GenerateOptions {
  std::filesystem::path table;  // the request table
  std::filesystem::path out;    // one folder per request below it
  uint64_t seed = 1;
  int threads = 1;
  int attempts = 1000;  // per request
  int games = 1000;     // test games per layout
  int accept = 100;     // layouts kept per request at the most
  int width = 960, height = 600;  // of the headless display the screenshots show
  // Called once a frame with the attempts made and the attempts at most.
  std::function<void(int64_t done, int64_t total)> progress;
};

struct GenerateResult {
  std::vector<RandomData::Accepted> accepted;
  std::vector<std::string> problems;  // rows skipped, files not written
  int attempts = 0;
  bool display = false;  // a headless display could be opened (else no pictures)
};

GenerateResult RunGenerate(const GenerateOptions& options);
