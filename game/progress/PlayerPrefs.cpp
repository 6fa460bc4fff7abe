#include "game/progress/PlayerPrefs.h"

#include <memory>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace PlayerPrefs {
namespace {

struct MemoryStore : engine::WorldService {
  std::unique_ptr<std::unordered_map<std::string, int>> values;  // null: the preference file
  std::unordered_map<std::string, std::string> strings;          // beside `values`
};

std::unordered_map<std::string, int>* Memory() {
  return engine::World::Current().Service<MemoryStore>().values.get();
}

}  // namespace

std::span<const Key> KeyTable() {
  using namespace Keys;
  static constexpr Key kAll[] = {AudioIndex,
                                 KEY_LEVEL_UNLOCKED,
                                 KEY_BG_USING,
                                 KEY_TITLE_USING,
                                 KEY_MAP,
                                 NEW_BG,
                                 NEW_TITLE,
                                 BG_REWARD_TUT,
                                 LoadSettingTutorial,
                                 DoneTutorial,
                                 PLAY_NEXT_MAP,
                                 RATING_COMPLETED,
                                 SendCompleteChapter,
                                 levelcountrating,
                                 chapter_page,
                                 installation,
                                 WasSetTime,
                                 LastLoginTime,
                                 PlayerRef,
                                 WindowWidth,
                                 WindowHeight,
                                 interstitial_interval};
  return kAll;
}

int GetInt(const std::string& key, int defaultValue) {
  auto* memory = Memory();
  if (!memory) return engine::Prefs::GetInt(key, defaultValue);
  auto it = memory->find(key);
  return it == memory->end() ? defaultValue : it->second;
}

void SetInt(const std::string& key, int value) {
  if (auto* memory = Memory())
    (*memory)[key] = value;
  else
    engine::Prefs::SetInt(key, value);
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
  auto& store = engine::World::Current().Service<MemoryStore>();
  if (!store.values) return engine::Prefs::GetString(key, defaultValue);
  auto it = store.strings.find(key);
  return it == store.strings.end() ? defaultValue : it->second;
}

void SetString(const std::string& key, const std::string& value) {
  auto& store = engine::World::Current().Service<MemoryStore>();
  if (store.values)
    store.strings[key] = value;
  else
    engine::Prefs::SetString(key, value);
}

bool HasKey(const std::string& key) {
  if (auto* memory = Memory())
    return memory->count(key) > 0 ||
           engine::World::Current().Service<MemoryStore>().strings.count(key) > 0;
  return engine::Prefs::HasKey(key);
}

void Save() {
  if (!Memory()) engine::Prefs::Save();
}
void DeleteAll() {
  if (auto* memory = Memory())
    memory->clear();
  else
    engine::Prefs::DeleteAll();
}

bool UsesMemoryStore() {
  return Memory() != nullptr;
}

void UseMemoryStore(bool inMemory) {
  auto& store = engine::World::Current().Service<MemoryStore>();
  if (inMemory)
    store.values = std::make_unique<std::unordered_map<std::string, int>>();
  else
    store.values.reset();
  store.strings.clear();
}

}  // namespace PlayerPrefs
