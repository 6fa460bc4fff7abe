/*
 * Asks about a notch at each enable and, given one, sets rootRect's y to kNotchY.
 */
#include "game/play/PausePopup.h"

#include "game/play/UiTweens.h"
#include "game/progress/GameController.h"

void PausePopup::OnEnable() {
  Norvix::QEL::GameController::Instance()->RequestCheckTypeIphoneX([this](bool notch) {
    if (notch && rootRect) play_ui::SetAnchoredY(rootRect.get(), kNotchY);
  });
}
