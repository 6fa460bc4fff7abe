#include "game/board/MapPosition.h"

std::string MapPosition::ToString() const {
  return "map_" + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z);
}
