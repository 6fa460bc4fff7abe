// Module: time facts of the running world
//
// Read-only facts about the current frame, like the engine time any game
// code expects. All of them belong to the calling thread's world (see
// App.h): two worlds on two threads have two independent sets.
//
//   deltaTime          scaled seconds since the previous frame (clamped to
//                      maximumDeltaTime before scaling, so a long stall
//                      does not make animations jump)
//   time               scaled seconds since start-up, sampled per frame
//   unscaledDeltaTime  real seconds since the previous frame
//   unscaledTime       real seconds since start-up, sampled per frame
//   realtimeSinceStartup  real seconds now (read from the clock at the call)
//   timeScale          factor from real to scaled time (0 pauses animations)
//   frameCount         frames begun so far; the first frame is 1
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are treated as 0
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static int64_t frameCount();
};

}  // namespace engine
