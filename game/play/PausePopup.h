// The pause screen's one rule of its own: on a notched screen its content
// sits lower, clear of the notch.
#pragma once

#include "engine/ui/RectTransform.h"

class PausePopup : public engine::Component {
 public:
  static constexpr float kNotchY = 40;
  engine::Ref<engine::ui::RectTransform> rootRect;

 protected:
  void OnEnable() override;
};
