// The attempts of a generator run made ahead of it, in the order the run
// takes them (`mahjong-tools generate`). Threaded, they are made on a thread
// of their own that starts at once, so the first layouts are kept, and
// their tests started, while the tools scene is still being built; without
// a thread each is made when the run asks for it. Either way the same draws
// in the same order: nothing an attempt draws depends on the tests.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "game/tools/generator/RandomData.h"
#include "game/tools/generator/RandomMapData.h"

class AttemptQueue {
 public:
  struct Settings {
    uint64_t seed = 1;
    int retryCount = 1000;   // attempts per request
    int acceptLimit = 100;   // kept layouts per request at the most
    int testCount = 1000;    // test games per kept layout
    // Starts a kept layout's test games after the first as soon as it is
    // kept (RandomData::startRest); unset, the run plays them.
    RandomData::StartRest startRest;
  };

  AttemptQueue(std::vector<RandomMapData> requests, Settings settings, bool threaded);
  ~AttemptQueue();  // a thread still making attempts stops after the one in hand
  AttemptQueue(const AttemptQueue&) = delete;
  AttemptQueue& operator=(const AttemptQueue&) = delete;

  // The run's next attempt; past the last one (the run's settings changed
  // since) an attempt that got nothing.
  RandomData::AttemptResult Next();

 private:
  bool Make(RandomData::AttemptResult& a);  // the next attempt; false past the last
  void MakeAll();                           // the thread

  std::vector<RandomMapData> requests_;
  Settings settings_;
  engine::Random random_;
  size_t request_ = 0;  // where Make is: request, its attempts made and layouts kept
  int tried_ = 0, kept_ = 0;

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<RandomData::AttemptResult> made_;
  bool stop_ = false, done_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};
