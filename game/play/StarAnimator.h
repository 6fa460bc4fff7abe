// The end screen's star animation player. It plays clips by name:
// "animstar1" to "animstar3" light that many stars one after the other,
// each growing past its size and settling. onFinished is raised when a clip
// has played to its end (the end screen binds its new-best badge to it).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

class StarAnimator : public engine::Component {
 public:
  static constexpr float kStarTime = 0.3f;  // one star's pop
  static constexpr float kStarGap = 0.25f;  // between two stars' starts
  static constexpr engine::Color kLit{1.0f, 0.8f, 0.15f, 1};

  std::vector<engine::Ref<engine::ui::Image>> stars;  // left to right
  engine::Event<> onFinished;

  void Play(const std::string& clip);  // an unknown clip is logged and ignored
  void Stop();                         // stops where it is
  bool isPlaying() const { return playing_; }
  const std::string& lastPlayed() const { return lastPlayed_; }

 private:
  std::string lastPlayed_;
  bool playing_ = false;
  int generation_ = 0;  // tells a stopped clip's late callbacks apart
};
