#include "game/play/Helper.h"

#include <cmath>
#include <cstdio>

std::string Helper::getTimeFormat(float time) {
  // A level without a best time stores -1; a broken file could hold
  // anything. Neither may print a minus sign or overflow the conversion.
  if (!std::isfinite(time) || time < 0) time = 0;
  const long long t = time >= 9.0e15f ? 9000000000000000LL : static_cast<long long>(time);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", t / 60, t % 60);
  return buffer;
}
