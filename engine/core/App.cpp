#include "engine/core/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Host.h"
#include "engine/platform/WriteQueue.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
thread_local App* t_app = nullptr;
// Apps of this thread in order of creation; the newest is current. A list
// rather than a chain, so an App may be destroyed before a newer one.
thread_local std::vector<App*> t_apps;
}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {
  clock_ = options_.clock;
  if (!clock_) {
    if (options_.headless)
      clock_ = std::make_shared<ManualClock>();
    else
      clock_ = std::make_shared<RealClock>();
  }
  if (!t_app) World::DropImplicit();
  world_ = std::make_unique<World>(clock_);
  World::SetCurrent(world_.get());
  t_apps.push_back(this);
  t_app = this;
}

App::~App() {
  World::SetCurrent(world_.get());
  world_.reset();
  t_apps.erase(std::find(t_apps.begin(), t_apps.end(), this));
  t_app = t_apps.empty() ? nullptr : t_apps.back();
  World::SetCurrent(t_app ? &t_app->world() : nullptr);
}

App* App::Current() {
  return t_app;
}

void App::Step() {
  if (ManualClock* m = manualClock(); m && options_.fixedStep > 0) m->Advance(options_.fixedStep);
  RunFrame();
}

void App::Step(double seconds) {
  if (ManualClock* m = manualClock()) m->Advance(seconds);
  RunFrame();
}

void App::RunFrame() {
  inFrame_ = true;
  lastFrameStart_ = world_->RealNow();
  requested_ = INFINITY;
  // A paced frame may follow a long idle wait: its time is taken before the
  // input is read, so what a tap starts counts from the tap, not from the
  // frame before the wait.
  if (options_.paced) world_->BeginFrame();
  RunHooks(FramePhase::Input);
  if (!options_.paced) world_->BeginFrame();
  world_->ProcessSceneOps();
  world_->RunComponentUpdates();
  world_->RunTasks();
  Tween::UpdateAll();
  RunHooks(FramePhase::DelayedCalls);
  RunHooks(FramePhase::Content);
  RunHooks(FramePhase::Render);
  world_->RunEndOfFrameTasks();
  world_->FlushDestroys();
  RunHooks(FramePhase::EndOfFrame);
  inFrame_ = false;
  if (quitRequested_ && !quitDone_) FinishQuit();
}

void App::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count && !quitRequested_; ++i) Step();
}

void App::RunFor(double seconds) {
  if (!(seconds > 0)) return;  // also NaN
  if (manualClock() && options_.fixedStep > 0) {
    // A small allowance so that 0.5 / (1/60) is 30 frames, not 31.
    const double frames = std::ceil(seconds / options_.fixedStep - 1e-9);
    // Converting a count past int64's range is undefined; that many frames is "until Quit".
    RunFrames(frames < 0x1p62 ? int64_t(frames) : std::numeric_limits<int64_t>::max());
    return;
  }
  const double end = clock_->Now() + seconds;
  while (!quitRequested_ && clock_->Now() < end) {
    if (ManualClock* m = manualClock()) m->Set(end);  // manual clock with no fixed step: one jump
    Step();
  }
}

bool App::RunUntil(const std::function<bool()>& cond, int64_t maxFrames) {
  for (int64_t i = 0; i < maxFrames && !quitRequested_; ++i) {
    if (cond()) return true;
    Step();
  }
  return cond();
}

int App::Run() {
  if (platform::HostDrivesFrames()) {
    RunOnHostFrames();
    return exitCode_;
  }
  using clock = std::chrono::steady_clock;
  while (!quitRequested_) {
    if (options_.paced) {
      if (!PacedStep()) break;
      continue;
    }
    const auto start = clock::now();
    Step();
    if (!manualClock() && options_.targetFrameRate > 0) {
      std::this_thread::sleep_until(
          start + std::chrono::duration_cast<clock::duration>(
                      std::chrono::duration<double>(1.0 / options_.targetFrameRate)));
    }
  }
  return exitCode_;
}

void App::RunOnHostFrames() {
  platform::RunHostFrames([this] { return HostFrame(); },
                          [this](bool hidden) { SetPaused(hidden); });
}

bool App::HostFrame() {
  if (quitRequested_) return false;
  // The host's frames come at the display's rate, which is the frame cap
  // already; a little slack keeps a frame due a hair after this one's
  // start from waiting a whole frame more.
  const double slack = 0.004;
  if (!options_.paced || world_->RealNow() + slack >= NextFrameTime()) RunFrame();
  return !quitRequested_;
}

void App::RunPacedFor(double seconds) {
  const double end = world_->RealNow() + seconds;
  while (!quitRequested_ && NextFrameTime() <= end && PacedStep()) {
  }
  if (ManualClock* m = manualClock()) m->Set(m->Now() + (end - world_->RealNow()));
}

// Pacing ------------------------------------------------------------------------

void App::RequestFrame() {
  requested_ = -INFINITY;
}

void App::RequestFrameAt(double realtime) {
  requested_ = std::min(requested_, realtime);
}

void RequestFrame() {
  if (App* a = App::Current()) a->RequestFrame();
}

void RequestFrameAt(double realtime) {
  if (App* a = App::Current()) a->RequestFrameAt(realtime);
}

double App::NextFrameTime() const {
  double due = requested_;
  if (Tween::NeedsFrames())
    due = -INFINITY;
  else
    due = std::min(due, world_->NextWake());
  // A manual clock with no frame cap still moves by its step, or a frame
  // that asks for the next at once would never let time pass.
  if (lastFrameStart_ == -INFINITY) return due;  // the first frame
  double spacing = options_.targetFrameRate > 0 ? 1.0 / options_.targetFrameRate : 0;
  if (spacing <= 0 && clock_->IsManual())
    spacing = options_.fixedStep > 0 ? options_.fixedStep : 1.0 / 60.0;
  const double earliest = lastFrameStart_ + spacing;
  const double latest = lastFrameStart_ + 0.9 * world_->time().maximumDeltaTime;
  return std::max(earliest, std::min(due, latest));
}

bool App::WaitForNextFrame() {
  const double at = NextFrameTime();
  if (ManualClock* m = manualClock()) {
    if (at == INFINITY) return false;  // nothing will ever happen
    m->Set(m->Now() + (at - world_->RealNow()));
    return true;
  }
  auto sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
  double now = world_->RealNow();
  while (now < at) {
    const double wait = std::min(at - now, 1.0);
    const bool event = idleWait_ ? idleWait_(wait) : (sleep(wait), false);
    now = world_->RealNow();
    if (event) break;
  }
  // An event cuts the wait short, but frames still keep to the cap.
  const double spacing = options_.targetFrameRate > 0 ? 1.0 / options_.targetFrameRate : 0;
  if (now < lastFrameStart_ + spacing) sleep(lastFrameStart_ + spacing - now);
  return true;
}

bool App::PacedStep() {
  if (!WaitForNextFrame()) return false;
  RunFrame();
  return true;
}

void App::Quit(int exitCode) {
  if (quitRequested_) return;
  quitRequested_ = true;
  exitCode_ = exitCode;
  if (!inFrame_) FinishQuit();
}

void App::FinishQuit() {
  quitDone_ = true;
  world_->BroadcastQuit();
  // Saves asked for at the last moment are on disk before the game goes.
  platform::WaitForWrites();
  quitting.Raise();
}

void App::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->BroadcastPause(paused);
  applicationPaused.Raise(paused);
  // A game sent to the background may be killed there without a word.
  if (paused) platform::WaitForWrites();
}

HookId App::AddHook(FramePhase phase, std::function<void()> fn, int order) {
  const HookId id = nextHook_++;
  Hook h{id, phase, order, std::move(fn)};
  auto at = std::upper_bound(hooks_.begin(), hooks_.end(), h,
                             [](const Hook& a, const Hook& b) { return a.order < b.order; });
  hooks_.insert(at, std::move(h));
  return id;
}

void App::RemoveHook(HookId id) {
  hooks_.erase(
      std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
      hooks_.end());
}

void App::RunHooks(FramePhase phase) {
  std::vector<HookId> ids;
  for (const Hook& h : hooks_)
    if (h.phase == phase) ids.push_back(h.id);
  for (HookId id : ids) {
    auto it =
        std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;  // removed by an earlier hook
    std::function<void()> fn = it->fn;
    if (fn) fn();
  }
}

bool Application::isPlaying() {
  App* a = App::Current();
  return a && !a->quitDone();
}

void Application::Quit(int exitCode) {
  if (App* a = App::Current()) a->Quit(exitCode);
}

bool Application::isHeadless() {
  App* a = App::Current();
  return !a || a->headless();
}

}  // namespace engine
