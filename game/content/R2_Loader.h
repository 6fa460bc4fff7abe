// Content layer: loaders.
//
// Two families share the name:
// - R2_Loader<> (R2_RequestLoader): the base of the request loaders. The
//   updater makes one for a request, Init gives it the base path of its
//   place, and the scheduler runs its Load() timed task, which ends in
//   TriggerComplete or TriggerError(critical, message) back to the updater.
// - R2_Loader<T, T1>: a routine producing a T; T1 is the concrete routine
//   class (its setters answer a T1). At most Loader_M (5) routines of one
//   class run at once; later ones wait and retry every frame. End() gives the
//   slot back and calls onComplete(dataT) or onError(error), then onEnd.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "game/content/R2_Asset.h"
#include "game/content/R2_Routine.h"
#include "game/content/R2_State.h"

template <class T = void, class T1 = void>
class R2_Loader;

// The request loaders' base.
template <>
class R2_Loader<void, void> : public std::enable_shared_from_this<R2_Loader<void, void>> {
 public:
  virtual ~R2_Loader() = default;

  virtual std::string LoaderName() const { return "Loader"; }
  virtual std::shared_ptr<R2_Loader<>> Init(std::shared_ptr<R2_Asset> asset, std::string basePath);
  virtual bool IsCached() const { return false; }
  virtual engine::Task Load();

  void TriggerProgress(int32_t byteLoaded, int32_t byteTotal);
  void TriggerComplete(std::any data);
  void TriggerError(bool critical, const std::string& message);

  std::shared_ptr<R2_Asset> asset;
  std::function<void(std::any)> onComplete;
  std::function<void(bool, const std::string&)> onError;
  bool finished() const { return finished_; }

 protected:
  template <class D>
  std::shared_ptr<D> self() {
    return std::static_pointer_cast<D>(shared_from_this());
  }

 private:
  bool finished_ = false;  // a loader answers once: later reports are ignored
  static engine::Task BaseLoad(std::shared_ptr<R2_Loader<>> self);
};
using R2_RequestLoader = R2_Loader<>;

// The generic routine.
template <class T, class T1>
class R2_Loader : public R2_Routine {
 public:
  static int& Loader_M() { return Counter().M; }
  static int& Loader_N() { return Counter().N; }

  std::shared_ptr<T1> SetOnStart(std::function<void()> fn) { return Set(onStart, std::move(fn)); }
  std::shared_ptr<T1> SetOnProgress(std::function<void(float)> fn) {
    return Set(onProgress, std::move(fn));
  }
  std::shared_ptr<T1> SetOnComplete(std::function<void(const T&)> fn) {
    return Set(onComplete, std::move(fn));
  }
  std::shared_ptr<T1> SetOnError(std::function<void(const std::string&)> fn) {
    return Set(onError, std::move(fn));
  }
  std::shared_ptr<T1> SetOnEnd(std::function<void()> fn) { return Set(onEnd, std::move(fn)); }

  bool isDone() const { return _ended; }
  bool isError() const { return !error.empty(); }
  void ReturnCounter() {
    if (_hasReturnCounter) return;
    _hasReturnCounter = true;
    Loader_N() -= 1;
  }

  bool canStartRoutine() override { return Loader_N() < Loader_M(); }
  void OnRoutineStart() override {
    Loader_N() += 1;
    onStart.Raise();
  }
  void End() override {
    R2_Routine::End();
    ReturnCounter();
    if (error.empty())
      onComplete.Raise(dataT);
    else
      onError.Raise(error);
    onEnd.Raise();
  }

  std::string error;
  T dataT{};
  engine::Event<> onStart;
  engine::Event<float> onProgress;
  engine::Event<const T&> onComplete;
  engine::Event<const std::string&> onError;
  engine::Event<> onEnd;
  bool _hasReturnCounter = false;

 protected:
  std::shared_ptr<T1> self() { return std::static_pointer_cast<T1>(shared_from_this()); }

 private:
  static R2_LoaderCounter& Counter() {
    return R2_State::Get().loaderCounters[std::type_index(typeid(T1))];
  }
  template <class Ev, class F>
  std::shared_ptr<T1> Set(Ev& ev, F fn) {
    if (fn) ev.Add(std::move(fn));
    return self();
  }
};
