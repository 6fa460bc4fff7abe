// Scripted-driver commands for playing a level:
//   tap-tile ID        tap tile ID where it lies on screen, like a finger
//   hint | undo | shuffle   tap the HUD's button
//   play-pair          tap the two tiles of the first free pair (the hint's)
//   autoplay [SECONDS]  play hint pairs until the level ends (default 600 s)
//   expect-screen NAME  the menus show MenuViewState NAME ("GamePlay", "End", ...)
//   expect-stars N      the level's star count, as the HUD or the end screen shows it
//   expect-tiles N      tiles left on the board, each shown by its view
#pragma once

namespace game_scene {
void RegisterPlayCommands();
}
