// The statistics file: any bytes either give a record or are refused, and a
// record written back reads again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/progress/PlayerStatistics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SetLogEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto record = StatisticsRecord::FromJson(text, why);
  if (!record) return 0;
  const std::string written = record->ToJson();
  auto again = StatisticsRecord::FromJson(written, why);
  if (!again || again->ToJson() != written) std::abort();
  return 0;
}
