// The game controller's side of the level in play: keeping it beside the
// player file at each change, continuing it after a kill, playing a deal
// again, and counting won and lost games in the statistics.
#include "engine/core/Log.h"
#include "game/play/GameControl.h"
#include "game/progress/CurrentChapter.h"
#include "game/progress/GameConfig.h"
#include "game/progress/PlayerServices.h"
#include "game/progress/PlayerStatistics.h"

void GameControl::LevelChanged() {
  if (!recordsLevel_) return;
  levelInPlay_ = true;
  SaveLevelInPlay();
}

void GameControl::SaveLevelInPlay() {
  if (!recordsLevel_ || !levelInPlay_ || !dealt_) return;
  GameModel& model = gameModel();
  SavedLevel level;
  level.MapId = model.CurrentMapId;
  const auto chapter = CurrentChapter::Get();
  level.ChapterId = chapter && chapter->Contains(level.MapId) ? chapter->Id : 0;
  level.board = BoardState::Capture(model);
  level.deal = *dealt_;
  level.started = started;
  // The clock as it stands, without taking the time star here.
  level.time = started ? totalTimePlayed + (isPause_ ? 0 : Now() - lastTimeUpdate) : 0;
  level.stars = model.CurStar;
  level.usedHint = wasUsedHint;
  level.usedUndo = wasUsedUndo;
  level.usedShuffle = wasUsedShuffle;
  level.timeStarTaken = wasReduceStar;
  LevelSave::Write(level);
}

void GameControl::AbandonLevelInPlay() {
  if (levelInPlay_ && recordsLevel_) {
    PlayerStatistics::Instance()->RecordLoss(gameModel().CurrentMapId);
    LevelSave::Remove();
  } else if (!levelInPlay_ && !PlayerServices::Instance()->keptInMemoryOnly() &&
             LevelSave::Exists()) {
    // Kept from an earlier run and not continued.
    if (auto kept = LevelSave::Read()) PlayerStatistics::Instance()->RecordLoss(kept->MapId);
    LevelSave::Remove();
  }
  levelInPlay_ = false;
}

bool GameControl::NotifyResumeLevel() {
  if (isAnimatingShuffle_ || PlayerServices::Instance()->keptInMemoryOnly()) return false;
  auto kept = LevelSave::Read();
  if (!kept) return false;
  // Played from its own chapter, as the level list would load it.
  GameConfig* config = GameConfig::Instance();
  auto chapter = config->getGroup(kept->ChapterId);
  if (!chapter || !chapter->Contains(kept->MapId)) chapter = config->getGroupWithMapId(kept->MapId);
  if (chapter) CurrentChapter::Set(chapter);
  const int mapId = kept->MapId;
  resume_ = std::move(kept);
  replay_.reset();
  NotifyLoadMap(mapId);
  return true;
}

CardList GameControl::StartBoard(int mapId, const std::shared_ptr<MapData>& map) {
  GameModel& model = gameModel();
  recordsLevel_ = !PlayerServices::Instance()->keptInMemoryOnly();
  levelInPlay_ = false;
  std::optional<SavedLevel> resume = std::move(resume_);
  std::optional<BoardState> replay = std::move(replay_);
  resume_.reset();
  replay_.reset();

  std::string why;
  if (resume && resume->MapId == mapId) {
    if (resume->board.RestoreInto(model, map, why)) {
      // Killed during an automatic shuffle: the kept board has no free
      // pair, so it is dealt again here rather than left stuck.
      if (model.getListCanMatch().empty() && !model.IsEnd() && model.GetCardAvailableCount() > 1)
        model.RandomReadyCard();
      model.CurStar = resume->stars;
      wasUsedHint = resume->usedHint;
      wasUsedUndo = resume->usedUndo;
      wasUsedShuffle = resume->usedShuffle;
      wasReduceStar = resume->timeStarTaken;
      if (resume->started) {
        // Held, as every board is until the first tap, and shown at once.
        started = true;
        totalTimePlayed = resume->time;
        isPause_ = true;
        lastTimeUpdate = Now();
        keepResumedClock_ = true;
      }
      dealt_ = resume->deal;
      levelInPlay_ = recordsLevel_;
      engine::Log("Resume map: " + std::to_string(mapId));
      return model.GetAllCard();
    }
    engine::LogWarning("Saved level " + LevelSave::FilePath().string() +
                       " does not fit level " + std::to_string(mapId) + " (" + why +
                       "); a fresh deal instead");
    LevelSave::Remove();
  } else if (replay) {
    if (replay->RestoreInto(model, map, why)) {
      dealt_ = std::move(replay);
      return model.GetAllCard();
    }
    engine::LogWarning("Replay of level " + std::to_string(mapId) + " failed (" + why +
                       "); a fresh deal instead");
  }
  CardList tiles = model.RandomMapData(map);
  dealt_ = BoardState::Capture(model);
  return tiles;
}
