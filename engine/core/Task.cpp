#include "engine/core/Task.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

struct TaskState {
  Task::Handle root;
  coro::coroutine_handle<> leaf;  // the innermost coroutine, where it is suspended
  WaitSpec wait;
  Ref<Component> owner;
  bool owned = false;
  int64_t suspendFrame = 0;
  uint64_t waitSeq = 0;
  bool running = false;
  bool stopRequested = false;
  bool ended = false;
};

void SuspendTask(TaskState* state, coro::coroutine_handle<> leaf, WaitSpec wait) {
  if (!state) {
    LogError("A timed task awaited outside a started task; it will never continue");
    return;
  }
  World& w = World::Current();
  state->leaf = leaf;
  state->suspendFrame = w.time().frameCount;
  ++state->waitSeq;
  if (wait.kind == WaitSpec::Kind::ScaledTime) wait.until += w.time().time;
  if (wait.kind == WaitSpec::Kind::RealTime) wait.until += w.RealNow();
  state->wait = std::move(wait);
}

bool TaskEnded(const std::weak_ptr<TaskState>& state) {
  auto s = state.lock();
  return !s || s->ended || s->stopRequested;
}

void LogTaskException() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("A timed task stopped on an exception: ") + e.what());
  } catch (...) {
    LogError("A timed task stopped on an exception");
  }
}

}  // namespace detail

using detail::TaskState;
using detail::WaitSpec;

// Awaitables -----------------------------------------------------------------

namespace {
detail::WaitAwaiter Make(WaitSpec::Kind kind, double until = 0) {
  detail::WaitAwaiter a;
  a.wait.kind = kind;
  a.wait.until = until;
  return a;
}
}  // namespace

detail::WaitAwaiter NextFrame() {
  return Make(WaitSpec::Kind::NextFrame);
}
detail::WaitAwaiter WaitForSeconds(float seconds) {
  return Make(WaitSpec::Kind::ScaledTime, seconds);
}
detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return Make(WaitSpec::Kind::RealTime, seconds);
}
detail::WaitAwaiter WaitForEndOfFrame() {
  return Make(WaitSpec::Kind::EndOfFrame);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  auto a = Make(WaitSpec::Kind::Predicate);
  a.wait.ready = std::move(condition);
  return a;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  auto a = Make(WaitSpec::Kind::Predicate);
  a.wait.ready = [c = std::move(condition)] { return !c || !c(); };
  return a;
}

void TaskSignal::Raise() {
  *raised_ = true;
  RequestFrame();
}

detail::WaitAwaiter TaskSignal::Wait() const {
  auto a = Make(WaitSpec::Kind::Signal);
  a.wait.raised = raised_;
  return a;
}

// Handles ----------------------------------------------------------------------

void TaskHandle::Stop() {
  auto s = state_.lock();
  if (!s || s->ended) return;
  if (s->running) {
    s->stopRequested = true;  // destroyed when it reaches its next co_await
    return;
  }
  s->stopRequested = true;
  s->ended = true;
  if (s->root) s->root.destroy();
  s->root = {};
}

TaskHandle TaskScheduler::Start(Task task, Component* owner) {
  if (owner) return owner->StartTask(std::move(task));
  return World::Current().StartTask(std::move(task), nullptr);
}

int TaskScheduler::RunningCount() {
  return World::Current().RunningTasks();
}

// The world's scheduler ----------------------------------------------------------

TaskHandle World::StartTask(Task task, Component* owner) {
  if (!task.valid()) return {};
  auto state = std::make_shared<TaskState>();
  state->root = task.Release();
  state->root.promise().state = state.get();
  state->leaf = state->root;
  state->owned = owner != nullptr;
  state->owner = owner;
  state->suspendFrame = time_.frameCount;
  tasks_.push_back(state);
  if (owner) {
    auto& list = owner->tasks_;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }),
               list.end());
    list.push_back(state);
  }
  TaskHandle handle{std::weak_ptr<TaskState>(state)};
  Resume(state);  // runs up to its first co_await, like any started task
  return handle;
}

void World::Resume(const std::shared_ptr<TaskState>& t) {
  if (t->ended || !t->leaf) return;
  t->running = true;
  t->leaf.resume();
  t->running = false;
  if (t->root.done() || t->stopRequested) FinishTask(*t);
}

void World::FinishTask(TaskState& t) {
  t.ended = true;
  if (t.root) t.root.destroy();
  t.root = {};
  t.leaf = {};
}

void World::FinishTaskForTeardown(TaskState& t) {
  if (!t.running) FinishTask(t);
}

void World::StopTasksOf(Component* c) {
  auto list = std::move(c->tasks_);
  c->tasks_.clear();
  for (auto& w : list) TaskHandle(w).Stop();
}

int World::RunningTasks() const {
  int n = 0;
  for (auto& t : tasks_) n += !t->ended;
  return n;
}

void World::RunTasks() {
  const int64_t frame = time_.frameCount;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TaskState> t = tasks_[i];
    if (t->ended) continue;
    if (t->owned && !t->owner) {  // its component is gone
      FinishTask(*t);
      continue;
    }
    const bool later = t->suspendFrame < frame;
    bool ready = false;
    switch (t->wait.kind) {
      case WaitSpec::Kind::NextFrame:
        ready = later;
        break;
      case WaitSpec::Kind::ScaledTime:
        ready = later && time_.time >= t->wait.until;
        break;
      case WaitSpec::Kind::RealTime:
        ready = later && RealNow() >= t->wait.until;
        break;
      case WaitSpec::Kind::Predicate:
        ready = later && (!t->wait.ready || t->wait.ready());
        break;
      case WaitSpec::Kind::OtherTask:
        ready = detail::TaskEnded(t->wait.other);
        break;
      case WaitSpec::Kind::EndOfFrame:
        break;
      case WaitSpec::Kind::Signal:
        ready = later && t->wait.raised && *t->wait.raised;
        if (ready) *t->wait.raised = false;
        break;
    }
    if (ready && !t->ended) Resume(t);
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t->ended; }),
               tasks_.end());
}

double World::NextWake() const {
  const double now = RealNow();
  if (!sceneOps_.empty() || !startQueue_.empty()) return now;
  double wake = INFINITY;
  for (const auto& t : tasks_) {
    if (t->ended || (t->owned && !t->owner)) continue;  // ends unseen at the next task pass
    switch (t->wait.kind) {
      case WaitSpec::Kind::NextFrame:
      case WaitSpec::Kind::Predicate:  // asked again every frame
      case WaitSpec::Kind::EndOfFrame:
        return now;
      case WaitSpec::Kind::OtherTask:
        // The other task asks for its own frames; once it ended, this one
        // goes on at the next.
        if (detail::TaskEnded(t->wait.other)) return now;
        break;
      case WaitSpec::Kind::RealTime:
        wake = std::min(wake, t->wait.until);
        break;
      case WaitSpec::Kind::Signal:  // Raise asks for the frame
        if (t->wait.raised && *t->wait.raised) return now;
        break;
      case WaitSpec::Kind::ScaledTime:
        // Scaled time moves with real time at timeScale (paced frames stay
        // within maximumDeltaTime); stopped time wakes nothing. Counted from
        // the real time at which the scaled time was sampled, not from now:
        // a host that asks before each of its own frames (the browser) would
        // otherwise push the wake away at every asking, until the longest
        // gap between frames forced one.
        if (time_.timeScale > 0)
          wake = std::min(wake, time_.unscaledTime +
                                    std::max(0.0, t->wait.until - time_.time) / time_.timeScale);
        break;
    }
  }
  return wake;
}

void World::RunEndOfFrameTasks() {
  std::vector<std::pair<std::shared_ptr<TaskState>, uint64_t>> due;
  for (auto& t : tasks_)
    if (!t->ended && t->wait.kind == WaitSpec::Kind::EndOfFrame) due.emplace_back(t, t->waitSeq);
  for (auto& [t, seq] : due) {
    if (t->ended || t->waitSeq != seq) continue;
    if (t->owned && !t->owner) {
      FinishTask(*t);
      continue;
    }
    Resume(t);
  }
}

}  // namespace engine
