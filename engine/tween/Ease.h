// Module: easing curves
//
// Ease maps a tween's linear progress t in [0, 1] to the eased progress.
// Every curve starts at 0 and ends at exactly 1; Back and Elastic overshoot
// in between. The default easing of tweens is OutQuad.
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);  // t is clamped to [0, 1]
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);  // "OutQuad" -> Ease::OutQuad

}  // namespace engine
