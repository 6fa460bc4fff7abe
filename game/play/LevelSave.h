// The level in play, kept beside the player file ("levelInPlay.json") so a
// game killed mid-level can be continued at the next start: the board and
// its undo stack, the opening deal, the clock, the stars and which helpers
// have cost a star. Written (atomically) whenever the level's state
// changes, on a thread of its own; removed when the level is finished or
// left.
//
// A kept file that cannot be read is moved aside to "levelInPlay.json.bad"
// with a warning, and the start goes on without it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/board/BoardState.h"

struct SavedLevel {
  int MapId = 0;
  int ChapterId = 0;    // the chapter it was played from
  BoardState board;     // as it stands
  BoardState deal;      // as it was dealt, for "Replay this deal"
  bool started = false;  // the clock has been started
  float time = 0;        // level time counted, seconds
  int stars = 3;
  bool usedHint = false, usedUndo = false, usedShuffle = false, timeStarTaken = false;

  template <class V>
  void Fields(V& v) {
    v("MapId", MapId);
    v("ChapterId", ChapterId);
    v("board", board);
    v("deal", deal);
    v("started", started);
    v("time", time);
    v("stars", stars);
    v("usedHint", usedHint);
    v("usedUndo", usedUndo);
    v("usedShuffle", usedShuffle);
    v("timeStarTaken", timeStarTaken);
  }

  int TilesLeft() const;
};

namespace LevelSave {

std::filesystem::path FilePath();  // persistent data folder + "/levelInPlay.json"
bool Exists();
// The kept level; none when there is none, or when it cannot be read (then
// it is moved aside with a warning).
std::optional<SavedLevel> Read();
// The kept level's text as read, checked: none with why when it is not a
// kept level (for tools that report and never move).
std::optional<SavedLevel> Parse(const std::string& text, std::string& why);
// Both done off the frame, in order (engine/platform/WriteQueue.h); a
// write that fails is warned about. Exists and Read wait for them.
void Write(const SavedLevel& level);
void Remove();

}  // namespace LevelSave
