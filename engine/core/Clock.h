// Module: clocks
//
// Where a world's time comes from. The game runs on the RealClock (a
// monotonic wall clock); tests, tools and headless runs use a ManualClock
// that only moves when told ("advance 0.5 s"), so simulated time passes with
// no sleeping and every run is reproducible.
#pragma once

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock was made. Never goes backwards.
  virtual double Now() const = 0;
  // Manual clocks advance on request; the real clock ignores this.
  virtual bool IsManual() const { return false; }
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 0) : now_(start) {}
  double Now() const override { return now_; }
  bool IsManual() const override { return true; }

  void Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }
  void Set(double seconds) {
    if (seconds > now_) now_ = seconds;
  }

 private:
  double now_;
};

}  // namespace engine
