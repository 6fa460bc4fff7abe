// The player file reader: any bytes either give a record or are refused,
// and a record written back reads again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/progress/PlayerModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SetLogEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto model = PlayerModel::FromJson(text);
  if (!model) return 0;
  const std::string written = model->ToJson();
  auto again = PlayerModel::FromJson(written);
  if (!again || again->ToJson() != written) std::abort();
  // Every indexed record is one of the listed objects.
  for (const auto& [id, level] : model->DictLevels)
    if (!level || level->MapId != id) std::abort();
  return 0;
}
