// Reading a layout file for a mahjong-tools subcommand: the layout, or one
// line saying why not (the reader's own log line is kept off stderr so that
// bad input gives exactly one line). A layout a level cannot be played on
// (no slots, or an odd number) is refused too: any JSON object reads as a
// layout, so `{}` would otherwise pass for an empty board.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/board/MapData.h"

namespace tools {

std::shared_ptr<MapData> ReadLayoutFile(const std::string& path, std::string& why);

// A level id as typed on the command line: decimal digits only.
bool IsMapId(const std::string& text);
// The built-in layout of a level of the shipped chapters.
std::shared_ptr<MapData> ReadBuiltinLayout(const std::string& mapId, std::string& why);
// The ids of the layout files map_<id>.json in a folder, ascending.
std::vector<int> LayoutIdsIn(const std::string& folder);
// MAPID or LAYOUT.json, whichever `what` is.
std::shared_ptr<MapData> ReadLayout(const std::string& what, std::string& why);

// Faces given on the command line, comma-separated, each from 0 to
// faceCount - 1; `why` names the first one that is not.
bool ParseFaces(const std::string& text, int faceCount, std::vector<int>& faces, std::string& why);

}  // namespace tools
