#include "game/tools/generator/AttemptQueue.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "game/board/MapData.h"

AttemptQueue::AttemptQueue(std::vector<RandomMapData> requests, Settings settings, bool threaded)
    : requests_(std::move(requests)), settings_(std::move(settings)) {
  random_.Seed(settings_.seed);
  if (threaded) thread_ = std::thread([this, echo = engine::LogEcho()] {
    engine::SetLogEcho(echo);
    MakeAll();
  });
}

AttemptQueue::~AttemptQueue() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  thread_.join();
}

bool AttemptQueue::Make(RandomData::AttemptResult& a) {
  for (; request_ < requests_.size(); ++request_, tried_ = kept_ = 0) {
    RandomMapData& r = requests_[request_];
    if (tried_ >= settings_.retryCount || kept_ >= settings_.acceptLimit) continue;
    ++tried_;
    a = RandomData::Attempt(r, random_);
    if (!a.kept) return true;
    ++kept_;
    // Its test starts now, while the run is still on earlier layouts.
    if (settings_.startRest && settings_.testCount > 1) {
      auto map = std::make_shared<MapData>();
      map->Positions = a.kept->positions;
      map->MapId = r.LevelID;
      map->ViewUnlockPercents = a.kept->percents;
      a.kept->rest = settings_.startRest(map, a.kept->testSeed, 1, settings_.testCount);
    }
    return true;
  }
  return false;
}

void AttemptQueue::MakeAll() {
  for (RandomData::AttemptResult a; Make(a); a = {}) {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    made_.push_back(std::move(a));
    ready_.notify_one();
  }
  std::lock_guard lock(mutex_);
  done_ = true;
  ready_.notify_one();
}

RandomData::AttemptResult AttemptQueue::Next() {
  RandomData::AttemptResult a;
  if (!thread_.joinable()) {
    Make(a);
    return a;
  }
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return done_ || !made_.empty(); });
  if (made_.empty()) return a;
  a = std::move(made_.front());
  made_.pop_front();
  return a;
}
