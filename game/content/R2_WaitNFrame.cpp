#include "game/content/R2_WaitNFrame.h"

std::shared_ptr<R2_WaitNFrame> R2_WaitNFrame::Create(int n, std::function<void()> onComplete) {
  auto r = std::make_shared<R2_WaitNFrame>();
  r->nFrame = n < 2 ? 1 : n;
  r->onComplete = std::move(onComplete);
  r->StartRoutine();
  return r;
}

void R2_WaitNFrame::OnRoutineUpdate() {
  if (++counted_ >= nFrame) EndRoutine();
}

void R2_WaitNFrame::End() {
  R2_Routine::End();
  if (onComplete) onComplete();
}
