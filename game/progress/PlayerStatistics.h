// The player's statistics, per level and over every level: games played
// and won, best and average winning time, the longest run of wins. Kept in
// their own file beside the player file ("statistics.json", written
// atomically at each change), so the player file keeps its own format.
//
// A game counts once it has started (the level's state changed) and ends:
// won when the board is cleared, lost when the level is left unfinished
// (home, restart, another level, or not continued after a kill).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/util/ApiSingleton.h"

struct GameStatistics {
  int played = 0;
  int won = 0;
  float bestTime = -1;   // seconds; -1 before the first win
  float totalTime = 0;   // of the games won, for the average
  int streak = 0;        // wins in a row up to now
  int longestStreak = 0;

  float AverageTime() const { return won > 0 ? totalTime / float(won) : -1; }
  void Won(float time);
  void Lost();

  template <class V>
  void Fields(V& v) {
    v("played", played);
    v("won", won);
    v("bestTime", bestTime);
    v("totalTime", totalTime);
    v("streak", streak);
    v("longestStreak", longestStreak);
  }
};

struct LevelStatistics : GameStatistics {
  int MapId = 0;

  template <class V>
  void Fields(V& v) {
    v("MapId", MapId);
    GameStatistics::Fields(v);
  }
};

struct StatisticsRecord {
  GameStatistics overall;
  std::vector<LevelStatistics> levels;  // in order of first play

  const LevelStatistics* Level(int mapId) const;
  LevelStatistics& LevelFor(int mapId);  // created when absent

  template <class V>
  void Fields(V& v) {
    v("overall", overall);
    v("levels", levels);
  }

  std::string ToJson() const;
  // None (with why) when the text is not a statistics record.
  static std::optional<StatisticsRecord> FromJson(std::string_view text, std::string& why);
};

class PlayerStatistics : public ApiSingleton<PlayerStatistics> {
 public:
  const StatisticsRecord& record();  // loaded on first use
  void RecordWin(int mapId, float time);
  void RecordLoss(int mapId);

  static std::filesystem::path FilePath();  // persistent data folder + "/statistics.json"
  void Reset() { record_.reset(); }         // the next use reads the file again

 private:
  void Load();
  void Save();

  std::optional<StatisticsRecord> record_;
};
