// Content layer: waits for an engine asynchronous operation as a routine.
//
// O is a shared_ptr to anything with isDone() and progress() (a scene load's
// engine::AsyncOperation, say). The two-object form waits on the first and
// hands both to its completion callback.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "game/content/R2_Routine.h"

template <class O1, class O2 = void>
class R2_AsyncOperation : public R2_Routine {
 public:
  static std::shared_ptr<R2_AsyncOperation> Create(O1 o1, O2 o2,
                                                   std::function<void(O1, O2)> onComplete) {
    auto r = std::make_shared<R2_AsyncOperation>();
    r->o1 = std::move(o1);
    r->o2 = std::move(o2);
    r->onComplete = std::move(onComplete);
    if (!r->o1) {
      engine::LogWarning("R2R_AsyncOperation : AsyncOperation should not be null!");
      return r;
    }
    r->StartRoutine();
    return r;
  }
  void OnRoutineUpdate() override {
    if (o1->isDone()) {
      EndRoutine();
    } else if (onProgress) {
      onProgress(o1->progress());
    }
  }
  void End() override {
    R2_Routine::End();
    if (onComplete) onComplete(o1, o2);
  }

  O1 o1;
  O2 o2;
  std::function<void(float)> onProgress;
  std::function<void(O1, O2)> onComplete;
};

template <class O>
class R2_AsyncOperation<O, void> : public R2_Routine {
 public:
  static std::shared_ptr<R2_AsyncOperation> Create(O o, std::function<void(O)> onComplete) {
    auto r = std::make_shared<R2_AsyncOperation>();
    r->o = std::move(o);
    r->onComplete = std::move(onComplete);
    if (!r->o) {
      engine::LogWarning("R2R_AsyncOperation : AsyncOperation should not be null!");
      return r;
    }
    r->StartRoutine();
    return r;
  }
  void OnRoutineUpdate() override {
    if (o->isDone()) {
      EndRoutine();
    } else if (onProgress) {
      onProgress(o->progress());
    }
  }
  void End() override {
    R2_Routine::End();
    if (onComplete) onComplete(o);
  }

  O o;
  std::function<void(float)> onProgress;
  std::function<void(O)> onComplete;
};
