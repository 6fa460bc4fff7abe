// Scripted-driver commands for the menus:
//   tap-level MAPID          tap the card of level MAPID in the level list on screen
//   expect-popup NAME        the popup shown is PopupState NAME ("None", "Exit", ...)
//   expect-page N            the chapter or level list on screen shows page N (its numbering:
//                            the chapter list's first page is 2, the level list's 9)
//   expect-spotlight on|off  the customisation tutorial's spotlight sits on the gear, with
//                            only the gear tappable (on), or is gone (off)
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace game_scene {
void RegisterMenuCommands();

// Where the level list shows level `mapId` (screen pixels); false, with
// why, when no level list is up or it does not show that level.
bool LevelScreenPosition(int mapId, engine::Vec2& out, std::string& error);
}  // namespace game_scene
