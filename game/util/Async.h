// gc::Async: the delayed-call scheduler. Runs an action after a delay, on a
// later frame, or once a wait condition holds; entries can be replaced or
// cancelled by id or group.
//
//   gc::Async::Call([this] { Refresh(); }, 0.3f);              // in 0.3 s
//   gc::Async::Call(next, 0, "TWEEN_SHOW_TOP");                 // a later frame, by id
//   gc::Async::Wait([&] { return ready; }, start)->SetGroup("boot");
//   gc::Async::Kill("TWEEN_SHOW_TOP");
//
// The scheduler is a component on the object "~gcore", made on first use and
// kept across scene loads; a second scheduler component destroys itself.
// Its pass runs once a frame in the App's DelayedCalls phase, while it is
// enabled: it samples its frame time (real time since start-up) and walks
// the queue from the newest entry to the oldest. A due entry that is dead is
// removed; one whose wait condition answers false waits; otherwise its wait
// condition is dropped, its repeat count decremented, its next due time set
// (from its own due time when speed-up is allowed, else from the frame time,
// plus the repeat interval) and its action run. Entries added during a pass
// are first considered in the next frame.
//
// Every static call answers nothing (nullptr) while no App is running on
// this thread. The live scheduler belongs to the calling thread's world.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Component.h"

namespace gc {

class Async;

// One queued call. The setters answer the entry so calls chain.
class AsyncCallback : public std::enable_shared_from_this<AsyncCallback> {
 public:
  std::shared_ptr<AsyncCallback> SetId(const std::string& newId);  // re-registers it under newId
  std::shared_ptr<AsyncCallback> SetGroup(const std::string& group);
  std::shared_ptr<AsyncCallback> Repeat(int count, float interval);
  std::shared_ptr<AsyncCallback> Stop();  // dead; removed at its next due pass
  std::shared_ptr<AsyncCallback> AllowSpeedUp(bool value);

  bool isAlive() const { return !dead && repeatCount >= 0; }
  bool isWaiting() const { return bool(wait); }

  std::function<void()> callback;
  std::function<bool()> wait;
  std::string id;
  std::string group;
  int repeatCount = 0;
  float repeatInterval = 0;
  double dueTime = 0;
  bool speedUp = false;
  bool dead = false;

 private:
  friend class Async;
  Async* owner_ = nullptr;  // null once it left the queue
};

class Async : public engine::Component {
 public:
  // The live scheduler of this world, made on first use; null while no App runs.
  static Async* Api();

  static std::shared_ptr<AsyncCallback> Call(std::function<void()> action, float delay = 0,
                                             const std::string& id = "", bool refreshRealtime = false);
  static std::shared_ptr<AsyncCallback> Wait(std::function<bool()> wait, std::function<void()> action,
                                             float delay = 0, const std::string& id = "");
  static void Kill(const std::string& id);
  static void KillGroup(const std::string& group);  // an empty group matches nothing
  static std::shared_ptr<AsyncCallback> GetById(const std::string& id);

  double frameTime() const { return frameTime_; }
  int queuedCount() const;  // entries in the queue, dead ones included

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AsyncCallback;
  std::shared_ptr<AsyncCallback> Add(std::function<bool()> wait, std::function<void()> action,
                                     float delay, const std::string& id, bool refreshRealtime);
  void RemoveEntry(std::shared_ptr<AsyncCallback> e);  // lock held; by value: callers pass map slots
  void Register(const std::shared_ptr<AsyncCallback>& e, const std::string& newId);
  void MakeLive();
  void Pass();

  mutable std::recursive_mutex lock_;
  std::vector<std::shared_ptr<AsyncCallback>> queue_;  // in order of creation
  std::unordered_map<std::string, std::shared_ptr<AsyncCallback>> byId_;
  double frameTime_ = 0;
  bool inPass_ = false;
  bool primary_ = false;  // this is the world's live scheduler
  engine::HookId hook_ = 0;
};

}  // namespace gc
