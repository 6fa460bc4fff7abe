// The tool scene "AI": the board as the automatic player plays it, and a
// panel with the player's controls: the level and the games per batch, the
// speed slider, Start (both batches) and Tools (the level editor), the
// progress line and the two result lines.
#pragma once

namespace ai_scene {

// Registers "AI" and the scripted driver's commands for it:
//   type "TEXT"              types TEXT into the focused text input
//   expect-ai-results GAMES  runs until both batches are over (at most 600 s
//                            of the game's clock), then expects both result
//                            lines to count GAMES games at least
void RegisterAIScene();

// The level the scene offers first: the level last opened from the level
// editor when the built-in layouts hold it, else the first level of the
// first chapter.
int DefaultLevel();

}  // namespace ai_scene
