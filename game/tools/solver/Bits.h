// A set of slots as a fixed number of 64-bit words: the solver's hot state
// (which tiles remain, which are free) and its per-slot relations. W is
// chosen from the layout's size, so a 144-tile board costs three words.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

template <int W>
struct Bits {
  uint64_t w[W] = {};

  // Single slots
  bool test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
  void set(int i) { w[i >> 6] |= uint64_t(1) << (i & 63); }
  void reset(int i) { w[i >> 6] &= ~(uint64_t(1) << (i & 63)); }

  // Whole sets
  bool any() const {
    uint64_t x = 0;
    for (int k = 0; k < W; ++k) x |= w[k];
    return x != 0;
  }
  bool none() const { return !any(); }
  // Without a popcount instruction in the baseline target, std::popcount
  // is a library call; the solver counts sets of a few tiles in its inner
  // loops, so it counts bit by bit.
  int count() const {
    int c = 0;
    for (int k = 0; k < W; ++k)
      for (uint64_t x = w[k]; x; x &= x - 1) ++c;
    return c;
  }
  bool intersects(const Bits& o) const {
    uint64_t x = 0;
    for (int k = 0; k < W; ++k) x |= w[k] & o.w[k];
    return x != 0;
  }
  // The lowest slot of a set that is not empty.
  int first() const {
    for (int k = 0; k < W; ++k)
      if (w[k]) return k * 64 + std::countr_zero(w[k]);
    assert(false);
    return -1;
  }
  template <class F>
  void forEach(F&& f) const {
    for (int k = 0; k < W; ++k)
      for (uint64_t x = w[k]; x; x &= x - 1) f(k * 64 + std::countr_zero(x));
  }

  Bits operator&(const Bits& o) const {
    Bits r;
    for (int k = 0; k < W; ++k) r.w[k] = w[k] & o.w[k];
    return r;
  }
  Bits operator|(const Bits& o) const {
    Bits r;
    for (int k = 0; k < W; ++k) r.w[k] = w[k] | o.w[k];
    return r;
  }
  // The slots of this set that are not in o.
  Bits minus(const Bits& o) const {
    Bits r;
    for (int k = 0; k < W; ++k) r.w[k] = w[k] & ~o.w[k];
    return r;
  }
  Bits& operator|=(const Bits& o) {
    for (int k = 0; k < W; ++k) w[k] |= o.w[k];
    return *this;
  }
  friend bool operator==(const Bits&, const Bits&) = default;
};
