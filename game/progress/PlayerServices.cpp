#include "game/progress/PlayerServices.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/play/GameControl.h"
#include "game/progress/PlayerPrefs.h"

namespace fs = std::filesystem;

fs::path PlayerServices::FilePath() {
  return fs::path(engine::platform::PersistentDataPath().string() + "/playerData");
}

namespace {

// Keeps a bad player file for inspection instead of overwriting it with the
// next save.
void MoveAside(const fs::path& path, const std::string& why) {
  fs::path bad;
  std::string error;
  if (!engine::platform::MoveAside(path, bad, error))
    engine::LogWarning("Player file " + path.string() + " " + why + "; could not move it aside (" +
                       error + "), starting from first-run values");
  else
    engine::LogWarning("Player file " + path.string() + " " + why + "; moved to " + bad.string() +
                       ", starting from first-run values");
}

}  // namespace

void PlayerServices::Load() {
  std::optional<PlayerModel> loaded;
  if (!inMemory_) {
    const fs::path path = FilePath();
    engine::Log(path.string());
    std::error_code ec;
    if (fs::exists(path, ec)) {
      std::string text;
      std::string error;
      // Only a regular file is read: reading a folder fails in odd ways.
      if (!fs::is_regular_file(path, ec) || !engine::platform::ReadFile(path, text))
        MoveAside(path, "cannot be read");
      else if (text.empty())
        MoveAside(path, "is empty");
      else if (!(loaded = PlayerModel::FromJson(text, &error)))
        MoveAside(path, "is not a valid player record (" + error + ")");
    }
  }
  model_ = loaded ? std::move(*loaded) : PlayerModel();
  // The music choice is kept in the preference store; the file's copy is
  // overruled at every load.
  model_->CurrentMusicBG = PlayerPrefs::GetInt(PlayerPrefs::Keys::AudioIndex);
  model_->isMusicOn = model_->CurrentMusicBG > 0;
}

PlayerModel& PlayerServices::playerModel() {
  if (!model_) Load();
  return *model_;
}

void PlayerServices::SaveModel() {
  PlayerModel& model = playerModel();
  if (inMemory_) return;
  model.OnBeforeSerialize();
  // A failed write keeps the old file and the in-memory record; play goes on.
  const fs::path path = FilePath();
  if (engine::platform::WriteFileAtomic(path, model.ToJson()))
    saves_.Succeeded("Saving the player file " + path.string());
  else if (saves_.Failed("Player file " + path.string() +
                         " could not be saved; progress is kept for this run only"))
    OnSaveFailed.Raise();
}

std::shared_ptr<ChapterModel> PlayerServices::GetChapter(int id) {
  return playerModel().getChapter(id, true);
}

std::shared_ptr<LevelModel> PlayerServices::GetLevelModel(int id) {
  return playerModel().getLevel(id, false);
}

void PlayerServices::UpdateMapData(int mapId, float time, int star) {
  playerModel().UpdateMapData(mapId, star, time);
  SaveModel();
}

int PlayerServices::GetLevelCompleted() { return playerModel().CountLevel(); }
int PlayerServices::GetNumberLevelUnlocked() { return playerModel().GetAmountLevelUnlocked(); }
int PlayerServices::GetStarMap(int idMap) { return playerModel().GetStarMapData(idMap); }

int PlayerServices::CurrentTileSetId() { return playerModel().CurrentTileSet; }
void PlayerServices::CurrentTileSetId(int value) {
  playerModel().CurrentTileSet = value;
  SaveModel();
}

int PlayerServices::CurrentBGId() { return playerModel().CurrentBackround; }
void PlayerServices::CurrentBGId(int value) {
  playerModel().CurrentBackround = value;
  SaveModel();
}

int PlayerServices::CurrentAudioIndex() { return playerModel().CurrentMusicBG; }
void PlayerServices::CurrentAudioIndex(int value) {
  playerModel().CurrentMusicBG = value;
  GameControl::Instance()->OnBGMusicChanged.Raise();
  PlayerPrefs::SetInt(PlayerPrefs::Keys::AudioIndex, value);
  SaveModel();
}

bool PlayerServices::MusicOn() { return playerModel().isMusicOn; }
void PlayerServices::MusicOn(bool value) {
  playerModel().isMusicOn = value;
  SaveModel();
}

bool PlayerServices::AudioOn() { return playerModel().isAudioOn; }
void PlayerServices::AudioOn(bool value) {
  playerModel().isAudioOn = value;
  SaveModel();
}

void PlayerServices::KeepInMemoryOnly(bool inMemory) {
  inMemory_ = inMemory;
  model_.reset();
}

void PlayerServices::Reset() { model_.reset(); }
