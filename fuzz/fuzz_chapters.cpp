// The chapter table reader: any text gives named chapters numbered 1, 2, ...
// whose maps are all found again by membership.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/progress/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SetLogEcho(false);
  const auto groups = GameConfig::ReadGroups(std::string_view(reinterpret_cast<const char*>(data), size));
  int id = 0;
  for (const auto& group : groups) {
    if (!group || group->Id != ++id || group->GroupName.empty()) std::abort();
    if (group->cacheMapId.size() > group->lstMaps.size()) std::abort();
    for (int map : group->lstMaps)
      if (!group->Contains(map)) std::abort();
  }
  return 0;
}
