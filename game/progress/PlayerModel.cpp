#include "game/progress/PlayerModel.h"

#include "engine/serial/Json.h"
#include "game/progress/GameConfig.h"

namespace {

// The file form: the same keys as PlayerModel, with the records held by
// value, since the serializer writes plain records and lists of them.
struct PlayerFile {
  int CurrentMusicBG = 1;
  int CurrentTileSet = 3;
  int CurrentBackround = 0;
  bool isMusicOn = true;
  bool isAudioOn = true;
  std::vector<ChapterModel> ListChapter;
  std::vector<LevelModel> listLevel;

  template <class V>
  void Fields(V& v) {
    v("CurrentMusicBG", CurrentMusicBG);
    v("CurrentTileSet", CurrentTileSet);
    v("CurrentBackround", CurrentBackround);
    v("isMusicOn", isMusicOn);
    v("isAudioOn", isAudioOn);
    v("ListChapter", ListChapter);
    v("listLevel", listLevel);
  }
};

constexpr int kBeginMapId = 5000;  // first id of the regular levels

}  // namespace

PlayerModel::PlayerModel() { OnAfterDeserialize(); }

std::shared_ptr<ChapterModel> PlayerModel::getChapter(int id, bool autoNew) {
  if (auto it = DictChapters.find(id); it != DictChapters.end()) return it->second;
  if (!autoNew) return nullptr;
  auto record = std::make_shared<ChapterModel>();
  record->ChapterId = id;
  DictChapters.emplace(id, record);
  ListChapter.push_back(record);
  return record;
}

std::shared_ptr<LevelModel> PlayerModel::getLevel(int id, bool autoNew) {
  if (auto it = DictLevels.find(id); it != DictLevels.end()) return it->second;
  if (!autoNew) return nullptr;
  auto record = std::make_shared<LevelModel>();
  record->MapId = id;
  DictLevels.emplace(id, record);
  listLevel.push_back(record);
  return record;
}

void PlayerModel::UpdateMapData(int mapId, int star, float timePlayed) {
  auto level = getLevel(mapId, true);
  level->OldTimePlayed = timePlayed;
  if (level->Time < 0 || timePlayed < level->Time) level->Time = timePlayed;
  if (star > level->Star) level->Star = star;

  if (auto group = GameConfig::Instance()->getGroupWithMapId(mapId))
    getChapter(group->Id, true);
  else
    engine::LogWarning("Group with map id not found: " + std::to_string(mapId));
}

int PlayerModel::GetAmountLevelUnlocked() const {
  int count = 0;
  for (const auto& level : listLevel)
    if (level && level->MapId >= kBeginMapId && level->Star >= 1) ++count;
  return count;
}

int PlayerModel::GetStarMapData(int mapId) { return getLevel(mapId, true)->Star; }

void PlayerModel::OnAfterDeserialize() {
  DictLevels.clear();
  DictChapters.clear();
  CopyList(listLevel, DictLevels);
  CopyList(ListChapter, DictChapters);
}

std::string PlayerModel::ToJson() const {
  PlayerFile file;
  file.CurrentMusicBG = CurrentMusicBG;
  file.CurrentTileSet = CurrentTileSet;
  file.CurrentBackround = CurrentBackround;
  file.isMusicOn = isMusicOn;
  file.isAudioOn = isAudioOn;
  file.ListChapter.reserve(ListChapter.size());
  for (const auto& c : ListChapter)
    if (c) file.ListChapter.push_back(*c);
  file.listLevel.reserve(listLevel.size());
  for (const auto& l : listLevel)
    if (l) file.listLevel.push_back(*l);
  return engine::serial::ToJson(file);
}

std::optional<PlayerModel> PlayerModel::FromJson(std::string_view text, std::string* error) {
  auto file = engine::serial::FromJson<PlayerFile>(text, error);
  if (!file) return std::nullopt;
  PlayerModel model;
  model.CurrentMusicBG = file->CurrentMusicBG;
  model.CurrentTileSet = file->CurrentTileSet;
  model.CurrentBackround = file->CurrentBackround;
  model.isMusicOn = file->isMusicOn;
  model.isAudioOn = file->isAudioOn;
  for (auto& c : file->ListChapter) model.ListChapter.push_back(std::make_shared<ChapterModel>(c));
  for (auto& l : file->listLevel) model.listLevel.push_back(std::make_shared<LevelModel>(l));
  model.OnAfterDeserialize();
  return model;
}
