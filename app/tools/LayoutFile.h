// Reading a layout file for a mahjong-tools subcommand: the layout, or one
// line saying why not (the reader's own log line is kept off stderr so that
// bad input gives exactly one line).
#pragma once

#include <memory>
#include <string>

#include "game/board/MapData.h"

namespace tools {

std::shared_ptr<MapData> ReadLayoutFile(const std::string& path, std::string& why);

}  // namespace tools
