// Module: 128-bit content hashes
//
// Identifies a content pack's bytes: the manifest lists one per pack, the
// device cache names files by it, pack URLs carry it so that caches between
// us and the server can keep them. Printed as 32 lower-case hex digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::assets {

struct Hash128 {
  uint64_t hi = 0;
  uint64_t lo = 0;

  bool isValid() const { return hi != 0 || lo != 0; }          // the zero hash means "none"
  std::string ToString() const;                                // 32 hex digits
  static std::optional<Hash128> Parse(std::string_view text);  // exactly 32 hex digits
  static Hash128 Compute(std::string_view bytes);

  friend bool operator==(const Hash128&, const Hash128&) = default;
};

}  // namespace engine::assets
