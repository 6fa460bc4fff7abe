// Content layer: waits N frames (at least one) as a routine.
#pragma once

#include <functional>
#include <memory>

#include "game/content/R2_Routine.h"

class R2_WaitNFrame : public R2_Routine {
 public:
  static std::shared_ptr<R2_WaitNFrame> Create(int nFrame, std::function<void()> onComplete);
  static std::shared_ptr<R2_WaitNFrame> Create(std::function<void()> onComplete) {
    return Create(1, std::move(onComplete));
  }

  void OnRoutineUpdate() override;
  void End() override;

  int nFrame = 1;
  std::function<void()> onComplete;

 private:
  int counted_ = 0;
};
