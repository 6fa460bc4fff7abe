#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {
namespace {
World::TimeState& T() {
  return World::Current().time();
}
}  // namespace

float Time::deltaTime() {
  return float(T().deltaTime);
}
float Time::time() {
  return float(T().time);
}
double Time::timeAsDouble() {
  return T().time;
}
float Time::unscaledDeltaTime() {
  return float(T().unscaledDeltaTime);
}
float Time::unscaledTime() {
  return float(T().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
  return T().unscaledTime;
}
float Time::realtimeSinceStartup() {
  return float(World::Current().RealNow());
}
double Time::realtimeSinceStartupAsDouble() {
  return World::Current().RealNow();
}
float Time::timeScale() {
  return float(T().timeScale);
}
void Time::SetTimeScale(float scale) {
  T().timeScale = scale > 0 && std::isfinite(scale) ? scale : 0;
}
float Time::maximumDeltaTime() {
  return float(T().maximumDeltaTime);
}
void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0) T().maximumDeltaTime = seconds;
}
int64_t Time::frameCount() {
  return T().frameCount;
}

}  // namespace engine
