// The progress mediator as the menu screens reach it: one definition for
// them all, so the screens' files can share a translation unit.
#pragma once

#include "game/progress/GameController.h"

inline Norvix::QEL::GameController* Progress() {
  return Norvix::QEL::GameController::Instance();
}
