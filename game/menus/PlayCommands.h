// Scripted-driver commands for playing a level:
//   tap-tile ID        tap tile ID where it lies on screen, like a finger
//   hint | undo | shuffle   tap the HUD's button
//   play-pair          tap the two tiles of the first free pair (the hint's)
//   autoplay [SECONDS]  play hint pairs until the level ends (default 600 s)
//   expect-screen NAME  the menus show MenuViewState NAME ("GamePlay", "End", ...)
//   expect-stars N      the level's star count, as the HUD or the end screen shows it
//   expect-tiles N      tiles left on the board, each shown by its view
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace game_scene {
void RegisterPlayCommands();

// What the commands go by, for a driver outside the scripted one (the
// browser check asks through the page, app/mahjong/PageProbeBrowser.cpp)
std::string CurrentScreen();  // the menus' MenuViewState name; "none" without menus
bool BoardTakesTaps();        // the level is up, its tiles built and still, taps allowed
// The pair play-pair taps next: the hint's first, or the selected tile's
// partner; false when no pair is free.
bool PairToPlay(int& first, int& second);
// Where a player would tap the tile (screen pixels: its top face, or where
// a tile stacked higher beside it leaves it showing); false, with why, when
// there is no such tile or it is gone.
bool TileScreenPosition(int id, engine::Vec2& out, std::string& error);
}  // namespace game_scene
