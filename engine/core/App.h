// Module: the application and its frame loop
//
// An App is one running world: its scenes and objects, clock and time,
// timed tasks, tweens, frame hooks and per-world services. One frame:
//
//   1. Input hooks               (media layer: window and input events)
//   2. time                      clock sampled; Time:: facts updated
//                                (a paced App samples it before the input)
//   3. scene changes             pending LoadScene / async steps
//   4. Start, Update, LateUpdate components
//   5. timed tasks               (Task.h)
//   6. tweens                    (engine/tween)
//   7. DelayedCalls hooks        (the delayed-call scheduler's pass)
//   8. Content hooks             (the content layer's per-frame scheduling)
//   9. Render hooks              (media layer; headless runs may skip drawing)
//  10. end of frame              end-of-frame waits, deferred Destroy, then
//                                EndOfFrame hooks (capture, scripted driver)
//
// Headless runs (tests, tools, `mahjong --headless`) use a ManualClock that
// moves by a fixed step each frame, so simulated time runs as fast as the
// CPU allows and every run is reproducible:
//
//   engine::App app(engine::AppOptions::Headless());   // 1/60 s per frame
//   engine::SceneManager::LoadScene("Menu");
//   app.RunFor(0.5);                                   // "advance 0.5 s"
//   app.RunUntil([&] { return done; }, 600);
//
// Pacing (the game's window): Run() does not step back to back. After each
// frame it waits until something needs the next one: an event of the window,
// a running tween, a timed task or delayed call coming due, a scene load.
// Tweens, timed tasks and scene loads report themselves; other layers call
// RequestFrame / RequestFrameAt while they have work that moves with time.
// The display draws a frame only when its picture changed, so an untouched
// board costs almost nothing. Frames never come faster than the frame cap
// (targetFrameRate), and never further apart than 0.9 × maximumDeltaTime,
// so idling never clips scaled time.
//
// Threads: everything an App owns is thread-local. Create, run and destroy
// an App on one thread; several Apps may run at once on different threads
// (win-rate batches), sharing only read-only data (registered scenes and
// templates, the resources on disk, the preference file behind its lock).
// Engine calls made on a thread with no App go to an implicit headless
// world of that thread, made on first use; the first App made on the thread
// replaces it (destroying what it held).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"

namespace engine {

class World;

enum class FramePhase { Input, DelayedCalls, Content, Render, EndOfFrame };

struct AppOptions {
  bool headless = false;
  // Null: a RealClock, or a ManualClock when headless.
  std::shared_ptr<Clock> clock;
  // Seconds a ManualClock advances at each Step(); 0 = only when told.
  double fixedStep = 1.0 / 60.0;
  // The frame cap: frames per second at most; 0 = as fast as possible.
  int targetFrameRate = 60;
  // Run() waits for the next needed frame (see above) instead of stepping
  // back to back. Headless runs keep their fixed step at full speed.
  bool paced = true;

  static AppOptions Headless(double step = 1.0 / 60.0) {
    AppOptions o;
    o.headless = true;
    o.fixedStep = step;
    o.paced = false;
    return o;
  }
};

using HookId = uint64_t;

class App {
 public:
  explicit App(AppOptions options = {});
  ~App();  // unloads every scene (OnDisable, OnDestroy), ends tasks and tweens
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App* Current();  // the App of the calling thread, or null

  // Running frames
  void Step();                    // one frame (a manual clock moves by fixedStep first)
  void Step(double seconds);      // one frame, a manual clock moving by `seconds`
  void RunFrames(int64_t count);  // stops early when Quit was asked for
  // Frames until `seconds` of clock time have passed (manual clock: exactly
  // ceil(seconds / fixedStep) frames).
  void RunFor(double seconds);
  // Frames until cond() is true (checked before each frame and after the
  // last) or maxFrames have run; answers cond()'s last value.
  bool RunUntil(const std::function<bool()>& cond, int64_t maxFrames);
  // Frames until Quit(): paced when `paced`, else back to back (a real
  // clock still keeps to the frame cap). Where the host drives the frames
  // (the browser), the loop is handed to it and Run() comes back at once:
  // the App must outlive its caller then.
  int Run();
  // The paced loop for `seconds` of clock time; a manual clock jumps from
  // one needed frame to the next (tests of pacing).
  void RunPacedFor(double seconds);
  // One frame of a host that drives the loop (the browser's animation
  // frames, which Run() hands the loop to): a frame runs only if one is
  // due. False once Quit was asked for.
  bool HostFrame();
  void Quit(int exitCode = 0);  // finishes the current frame, then OnApplicationQuit
  bool quitRequested() const { return quitRequested_; }
  bool quitDone() const { return quitDone_; }
  int exitCode() const { return exitCode_; }
  bool inFrame() const { return inFrame_; }

  // Application state
  bool headless() const { return options_.headless; }
  // The application went to the background (true) or came back (false):
  // OnApplicationPause on every active component, then applicationPaused.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  Event<bool> applicationPaused;
  Event<> quitting;  // after OnApplicationQuit, before Run() returns
  int targetFrameRate() const { return options_.targetFrameRate; }
  void SetTargetFrameRate(int fps) { options_.targetFrameRate = fps; }
  bool paced() const { return options_.paced; }

  // Frame requests, gathered until the next frame begins. Times are
  // Time::realtimeSinceStartup seconds.
  void RequestFrame();                   // as soon as the frame cap allows
  void RequestFrameAt(double realtime);  // no later than then
  // When the paced loop runs the next frame if no event comes first
  // (+infinity: only an event wakes it); at least the frame cap's spacing.
  double NextFrameTime() const;
  // How the paced loop waits with a real clock: up to `seconds`, answering
  // true when an event arrived. The media layer waits for window events;
  // without it the loop sleeps.
  using IdleWait = std::function<bool(double seconds)>;
  void SetIdleWait(IdleWait wait) { idleWait_ = std::move(wait); }

  // Clock
  Clock& clock() { return *clock_; }
  ManualClock* manualClock() {
    return clock_->IsManual() ? static_cast<ManualClock*>(clock_.get()) : nullptr;
  }
  double fixedStep() const { return options_.fixedStep; }

  // Frame hooks of other layers; within a phase, lower `order` first, then
  // in the order added. Hooks may be added or removed from inside hooks.
  HookId AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(HookId id);

  World& world() { return *world_; }
  World* worldOrNull() { return world_.get(); }  // null while the App is torn down

 private:
  void RunFrame();
  void RunHooks(FramePhase phase);
  void FinishQuit();
  bool WaitForNextFrame();  // false: a manual clock with nothing ever due
  bool PacedStep();
  void RunOnHostFrames();

  AppOptions options_;
  std::shared_ptr<Clock> clock_;
  std::unique_ptr<World> world_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  bool paused_ = false;
  int exitCode_ = 0;
  struct Hook {
    HookId id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  // Pacing, in realtimeSinceStartup seconds
  double requested_ =
      -std::numeric_limits<double>::infinity();  // earliest since the last frame began
  double lastFrameStart_ = -std::numeric_limits<double>::infinity();
  IdleWait idleWait_;
};

// Frame requests to the calling thread's App (nothing without one).
void RequestFrame();
void RequestFrameAt(double realtime);

// Engine-style application facts for game code.
struct Application {
  // True while an App runs on this thread and has not finished quitting.
  static bool isPlaying();
  static void Quit(int exitCode = 0);
  static bool isHeadless();
};

}  // namespace engine
