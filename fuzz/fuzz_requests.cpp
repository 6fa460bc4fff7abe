// The generator's request table: any text gives requests within the sizes
// a layout can have, and every row left out is named with its line; a
// request then builds candidates without running off its grid.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/tools/generator/RandomData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SetLogEcho(false);
  std::vector<std::string> problems;
  auto requests =
      RandomData::ReadRequests(std::string_view(reinterpret_cast<const char*>(data), size), problems);
  for (const auto& p : problems)
    if (p.empty()) std::abort();
  engine::Random random(size);
  for (auto& r : requests) {
    if (r.Width < 1 || r.Width > 50 || r.Height < 1 || r.Height > 50 || r.Layer < 1 ||
        r.Layer > 11 || r.Amount < 2 || r.Symmetry < 0 || r.Symmetry > 3)
      std::abort();
    // One candidate each keeps a run short; the sizes are what matter.
    if (auto c = RandomData::RandomMap(r, random))
      for (const auto& p : *c)
        if (p.x < 0 || p.x > 2 * r.Calculated_Width() || p.z < 0 || p.z >= r.Layer) std::abort();
  }
  return 0;
}
