// Module: timed tasks
//
// A timed task is a C++20 coroutine returning engine::Task, started on a
// component and resumed by the world's scheduler once a frame, after the
// components' LateUpdate:
//
//   engine::Task Blink::Run(int times) {           // a member function
//     for (int i = 0; i < times; ++i) {
//       co_await engine::WaitForSeconds(0.3f);
//       Toggle();
//     }
//   }
//   ...  handle_ = StartTask(Run(3));
//
// StartTask runs the task at once up to its first co_await. Awaitables:
//   NextFrame()                    the next frame's task pass
//   WaitForSeconds(s)              s seconds of scaled time (Time::time)
//   WaitForSecondsRealtime(s)      s seconds of real time
//   WaitUntil(pred) / WaitWhile(pred)  checked once a frame
//   WaitForEndOfFrame()            after this frame's render phase
//   co_await handle                until another started task has ended
//   co_await SubTask(args)         runs a task inline, continues when it ends
//   WaitFor(shared_ptr<T>)         until obj->keepWaiting() answers false
//                                  (anything shaped like a custom yield
//                                  instruction: content requests, routines)
//   signal.Wait()                  until a TaskSignal is raised: a task with
//                                  no work sleeps on it without asking a
//                                  paced loop for frames
// Every wait except end-of-frame and an already finished task lasts at least
// until the next frame, even WaitForSeconds(0).
//
// Life: a task dies with its component: when the component is destroyed or
// its object (or an ancestor) is deactivated. Disabling only the component
// (SetEnabled(false)) keeps its tasks running, as engine scripts expect.
// A TaskHandle stops one task. A task stopped while it runs (it stopped
// itself, or deactivated its own object) finishes its current step and is
// destroyed at its next co_await.
//
// Coroutine rules (g++ 12): write tasks as member functions or free
// functions taking their arguments BY VALUE. Never write a coroutine lambda
// with captures: the captures die with the lambda object, not the task.
//
// Threads: the scheduler belongs to the calling thread's world.
#pragma once

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class Task;

namespace detail {
struct TaskState;

// What a suspended task waits for.
struct WaitSpec {
  enum class Kind { NextFrame, ScaledTime, RealTime, Predicate, EndOfFrame, OtherTask, Signal };
  Kind kind = Kind::NextFrame;
  double until = 0;                // ScaledTime / RealTime deadline
  std::function<bool()> ready;     // Predicate: true = continue
  std::weak_ptr<TaskState> other;  // OtherTask
  std::shared_ptr<bool> raised;    // Signal
};

// Records the wait of the task that owns `leaf` (the innermost coroutine).
void SuspendTask(TaskState* state, coro::coroutine_handle<> leaf, WaitSpec wait);
bool TaskEnded(const std::weak_ptr<TaskState>& state);
void LogTaskException();
}  // namespace detail

class Task {
 public:
  struct promise_type {
    detail::TaskState* state = nullptr;    // the started task this coroutine runs in
    coro::coroutine_handle<> continuation;  // the task awaiting this one inline

    Task get_return_object() {
      return Task(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { detail::LogTaskException(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool valid() const { return bool(h_); }

  // co_await SubTask(): run it inline in the awaiting task.
  struct InlineAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const noexcept {}
  };
  InlineAwaiter operator co_await() && noexcept { return {h_}; }

 private:
  friend struct detail::TaskState;
  friend class TaskScheduler;
  friend class World;
  explicit Task(Handle h) : h_(h) {}
  Handle Release() { return std::exchange(h_, {}); }
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Refers to one started task; copies refer to the same task.
class TaskHandle {
 public:
  TaskHandle() = default;
  bool IsRunning() const { return !detail::TaskEnded(state_); }
  void Stop();
  explicit operator bool() const { return IsRunning(); }
  void reset() { state_.reset(); }

  struct Awaiter {
    std::weak_ptr<detail::TaskState> other;
    bool await_ready() const noexcept { return detail::TaskEnded(other); }
    void await_suspend(Task::Handle h) {
      detail::WaitSpec w;
      w.kind = detail::WaitSpec::Kind::OtherTask;
      w.other = other;
      detail::SuspendTask(h.promise().state, h, std::move(w));
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const noexcept { return {state_}; }

 private:
  friend class TaskScheduler;
  friend class World;
  explicit TaskHandle(std::weak_ptr<detail::TaskState> s) : state_(std::move(s)) {}
  std::weak_ptr<detail::TaskState> state_;
};

// Awaitables -----------------------------------------------------------------

namespace detail {
struct WaitAwaiter {
  WaitSpec wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) { SuspendTask(h.promise().state, h, std::move(wait)); }
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
detail::WaitAwaiter WaitForEndOfFrame();

// Waits while obj->keepWaiting() answers true; holds obj until then.
template <class T>
detail::WaitAwaiter WaitFor(std::shared_ptr<T> obj) {
  return WaitWhile([obj = std::move(obj)] { return obj && obj->keepWaiting(); });
}

// A flag a timed task sleeps on: co_await signal.Wait() goes on at the
// first task pass after Raise() (in a later frame, as every wait), and
// lowers it. Raise asks a paced loop for that frame; the sleeping task asks
// for none, where a NextFrame loop would keep the loop awake.
class TaskSignal {
 public:
  void Raise();
  detail::WaitAwaiter Wait() const;
  bool raised() const { return *raised_; }

 private:
  std::shared_ptr<bool> raised_ = std::make_shared<bool>(false);
};

// The scheduler of the calling thread's world. Components start tasks with
// Component::StartTask; StartTask here starts a task that belongs to the
// world itself (tools, tests) and ends only when it returns or is stopped.
class TaskScheduler {
 public:
  static TaskHandle Start(Task task, Component* owner = nullptr);
  static int RunningCount();  // tasks of this world not yet ended
};

inline TaskHandle StartTask(Task task) {
  return TaskScheduler::Start(std::move(task));
}

}  // namespace engine
