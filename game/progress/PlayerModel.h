// The player's saved progress: a result per level, a record per chapter, and
// the look and sound choices. Stored as one compact JSON object, the keys in
// declaration order; the two indexes and OldTimePlayed are never written.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/ChapterModel.h"
#include "game/progress/LevelModel.h"

class PlayerModel {
 public:
  // Saved fields, in file order, with their first-run values.
  int CurrentMusicBG = 1;  // 0 = no music, k = the k-th music of the catalogue
  int CurrentTileSet = 3;
  int CurrentBackround = 0;
  bool isMusicOn = true;
  bool isAudioOn = true;
  std::vector<std::shared_ptr<ChapterModel>> ListChapter;  // in order of creation
  std::vector<std::shared_ptr<LevelModel>> listLevel;      // in order of creation

  // Indexes over the same objects (not copies); rebuilt after every load.
  std::unordered_map<int, std::shared_ptr<ChapterModel>> DictChapters;
  std::unordered_map<int, std::shared_ptr<LevelModel>> DictLevels;

  PlayerModel();

  // Lookups; with autoNew an absent record is created, indexed and appended.
  std::shared_ptr<ChapterModel> getChapter(int id, bool autoNew);
  std::shared_ptr<LevelModel> getLevel(int id, bool autoNew);

  // Merges one finished level into the records (no save). Keeps the lowest
  // time and the highest stars; makes sure the level's chapter has a record.
  void UpdateMapData(int mapId, int star, float timePlayed);

  int CountLevel() const { return int(listLevel.size()); }
  int GetAmountLevelUnlocked() const;  // regular levels with at least one star
  int GetStarMapData(int mapId);       // creates the record when absent

  // Index building: the first record of an id wins; later ones stay in the
  // list (and in the file) but are not found.
  template <IObjectID T>
  static void CopyList(const std::vector<std::shared_ptr<T>>& list,
                       std::unordered_map<int, std::shared_ptr<T>>& map);

  // Serializer hooks.
  void OnAfterDeserialize();
  void OnBeforeSerialize() {}

  // The file text, and a record read from one. A text that is not a JSON
  // object of the right shape gives nothing (with the reason in error);
  // missing keys keep their first-run values, unknown keys are ignored.
  std::string ToJson() const;
  static std::optional<PlayerModel> FromJson(std::string_view text, std::string* error = nullptr);
};

template <IObjectID T>
void PlayerModel::CopyList(const std::vector<std::shared_ptr<T>>& list,
                           std::unordered_map<int, std::shared_ptr<T>>& map) {
  for (const auto& record : list) {
    if (!record) continue;
    const int id = record->Id();
    if (map.count(id)) {
      engine::LogWarning(std::to_string(id) + " is duplicted => Ignore");
      continue;
    }
    map.emplace(id, record);
  }
}
