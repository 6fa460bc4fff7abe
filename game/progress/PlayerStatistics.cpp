#include "game/progress/PlayerStatistics.h"

#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/serial/Json.h"
#include "game/progress/PlayerServices.h"

namespace fs = std::filesystem;

void GameStatistics::Won(float time) {
  ++played;
  ++won;
  if (bestTime < 0 || time < bestTime) bestTime = time;
  totalTime += time;
  longestStreak = std::max(longestStreak, ++streak);
}

void GameStatistics::Lost() {
  ++played;
  streak = 0;
}

const LevelStatistics* StatisticsRecord::Level(int mapId) const {
  for (const LevelStatistics& l : levels)
    if (l.MapId == mapId) return &l;
  return nullptr;
}

LevelStatistics& StatisticsRecord::LevelFor(int mapId) {
  for (LevelStatistics& l : levels)
    if (l.MapId == mapId) return l;
  levels.push_back({});
  levels.back().MapId = mapId;
  return levels.back();
}

std::string StatisticsRecord::ToJson() const { return engine::serial::ToJson(*this); }

std::optional<StatisticsRecord> StatisticsRecord::FromJson(std::string_view text,
                                                           std::string& why) {
  auto record = engine::serial::FromJson<StatisticsRecord>(text, &why);
  if (!record) return std::nullopt;
  auto sane = [](const GameStatistics& g) {
    return g.played >= 0 && g.won >= 0 && g.won <= g.played && g.streak >= 0 &&
           g.longestStreak >= g.streak && std::isfinite(g.bestTime) && std::isfinite(g.totalTime);
  };
  if (!sane(record->overall)) return why = "its overall counts do not add up", std::nullopt;
  for (const LevelStatistics& l : record->levels)
    if (!sane(l)) return why = "the counts of level " + std::to_string(l.MapId) + " do not add up",
                         std::nullopt;
  return record;
}

fs::path PlayerStatistics::FilePath() {
  return engine::platform::PersistentDataPath() / "statistics.json";
}

// Like the player file: a bad file is kept aside, never overwritten, and
// counting starts again from nothing.
void PlayerStatistics::Load() {
  record_.emplace();
  if (PlayerServices::Instance()->keptInMemoryOnly()) return;
  const fs::path path = FilePath();
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::string text, why;
  std::optional<StatisticsRecord> loaded;
  if (!fs::is_regular_file(path, ec) || !engine::platform::ReadFile(path, text))
    why = "cannot be read";
  else if (!(loaded = StatisticsRecord::FromJson(text, why)))
    why = "is not a statistics record (" + why + ")";
  if (loaded) {
    record_ = std::move(loaded);
    return;
  }
  fs::path bad;
  std::string error;
  if (engine::platform::MoveAside(path, bad, error))
    engine::LogWarning("Statistics file " + path.string() + " " + why + "; moved to " +
                       bad.string() + ", counting from nothing");
  else
    engine::LogWarning("Statistics file " + path.string() + " " + why +
                       "; could not move it aside (" + error + "), counting from nothing");
}

const StatisticsRecord& PlayerStatistics::record() {
  if (!record_) Load();
  return *record_;
}

void PlayerStatistics::Save() {
  if (PlayerServices::Instance()->keptInMemoryOnly()) return;
  if (!engine::platform::WriteFileAtomic(FilePath(), record_->ToJson()))
    engine::LogWarning("Statistics file " + FilePath().string() + " could not be written");
}

void PlayerStatistics::RecordWin(int mapId, float time) {
  record();
  record_->overall.Won(time);
  record_->LevelFor(mapId).Won(time);
  Save();
}

void PlayerStatistics::RecordLoss(int mapId) {
  record();
  record_->overall.Lost();
  record_->LevelFor(mapId).Lost();
  Save();
}
