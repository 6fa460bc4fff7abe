// The preference store as the game's progress and play code use it:
// engine::Prefs, unless the running world asked for a private in-memory
// store. Headless tool worlds do, so thousands of simulated level loads
// neither change the player's preferences nor queue on the shared file.
//
// Every key the game reads or writes is one constant of PlayerPrefs::Keys,
// with the value read when the key is absent; KeyTable() lists them all
// with who writes and reads each, for the tools. Write a key through its
// constant, never through a spelled-out name.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace PlayerPrefs {

// One key of the game's table. A prefix key stands for a family: the
// prefix directly followed by a decimal id or a chapter name, with no
// separator ("NEW_TITLE" + 7 is "NEW_TITLE7").
struct Key {
  enum class Kind { Int, String, IntPerId, IntPerName };

  const char* name;
  Kind kind;
  int defaultValue;         // read when absent (ints)
  const char* defaultText;  // the default as the tools show it; null: nobody reads the key
  const char* writtenBy;
  const char* readBy;
  const char* meaning;

  bool isPrefix() const { return kind == Kind::IntPerId || kind == Kind::IntPerName; }
  // The stored name of one member of a prefix family.
  std::string For(int id) const { return name + std::to_string(id); }
  std::string For(std::string_view member) const { return name + std::string(member); }
};

namespace Keys {
using K = Key::Kind;
// clang-format off
inline constexpr Key AudioIndex{"AudioIndex", K::Int, 1, "1", "player file (music choice set)", "player file (load)", "music choice: 0 = none, k = the k-th music name"};
inline constexpr Key KEY_LEVEL_UNLOCKED{"KEY_LEVEL_UNLOCKED", K::Int, 0, "0", "customisation model, through the progress mediator", "customisation model (start)", "levels counted: distinct levels finished with a star"};
inline constexpr Key KEY_BG_USING{"KEY_BG_USING", K::Int, 1, "1", "customisation model, through the progress mediator (background chosen)", "customisation model (start)", "background in use"};
inline constexpr Key KEY_TITLE_USING{"KEY_TITLE_USING", K::Int, 3, "3", "customisation model, through the progress mediator (tile set chosen)", "customisation model (start)", "tile set in use"};
inline constexpr Key KEY_MAP{"KEY_MAP_", K::IntPerId, 0, "0", "progress mediator", "progress mediator", "1 = this map's first finish with a star was counted"};
inline constexpr Key NEW_BG{"NEW_BG_", K::IntPerId, 0, "0", "progress mediator (1 when unlocked by the reward table, 0 when selected)", "customisation model (catalogue build)", "new marker of a background"};
inline constexpr Key NEW_TITLE{"NEW_TITLE", K::IntPerId, 0, "0", "progress mediator (1 when unlocked, 0 when selected)", "customisation model (catalogue build)", "new marker of a tile set"};
inline constexpr Key BG_REWARD_TUT{"BG_REWARD_TUT", K::Int, 0, "0", "progress mediator (rating reward granted)", "customisation model (catalogue build)", "1 = the rating-reward background is unlocked"};
inline constexpr Key LoadSettingTutorial{"LoadSettingTutorial", K::Int, 0, "0", "customisation tutorial, through the progress mediator", "customisation model (start)", "1 = customisation tutorial done"};
inline constexpr Key DoneTutorial{"DoneTutorial", K::Int, 0, "0", "game controller", "game controller", "gameplay tutorial: read once per run, then set to 1 at once"};
inline constexpr Key PLAY_NEXT_MAP{"PLAY_NEXT_MAP", K::Int, -2, "-2", "game controller", "game controller", "level loads since the last interstitial"};
inline constexpr Key RATING_COMPLETED{"RATING_COMPLETED", K::Int, 0, nullptr, "rating popups (player tapped rate)", "not read", "1 = the player rated"};
inline constexpr Key SendCompleteChapter{"SendCompleteChapter", K::IntPerName, 0, "0", "end screen", "end screen", "1 = the chapter-completed event was sent for this chapter"};
inline constexpr Key levelcountrating{"levelcountrating", K::Int, 0, "0", "end screen", "end screen", "count of level end screens (store review at the 3rd, then every 5th)"};
inline constexpr Key chapter_page{"chapter_page", K::Int, 2, "2", "chapter list (page changed)", "chapter list (built)", "page of the chapter list last shown"};
inline constexpr Key installation{"installation", K::Int, 0, "0", "menus", "menus", "1 = the installation event was sent"};
inline constexpr Key WasSetTime{"WasSetTime", K::Int, 0, "0", "analytics", "analytics", "1 = LastLoginTime holds a value"};
inline constexpr Key LastLoginTime{"LastLoginTime", K::String, 0, "now", "analytics", "analytics", "time of the last check, in 100-ns ticks since year 1"};
inline constexpr Key PlayerRef{"PlayerRef", K::Int, 0, "0", "notifications", "notifications", "1 = notification permission was asked at start"};
inline constexpr Key WindowWidth{"WindowWidth", K::Int, 0, "0", "the game's window (resized, on quitting)", "the game's window (opened)", "width of the game's window in points; 0 = the default size"};
inline constexpr Key WindowHeight{"WindowHeight", K::Int, 0, "0", "the game's window (resized, on quitting)", "the game's window (opened)", "height of the game's window in points; 0 = the default size"};
inline constexpr Key interstitial_interval{"interstitial_interval", K::Int, 0, nullptr, "remote configuration (value fetched)", "not read", "remote-configured interstitial interval"};
// clang-format on
}  // namespace Keys

// Every key above, in the table's order.
std::span<const Key> KeyTable();

// Raw access by stored name
int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void Save();
void DeleteAll();  // every key of the store (a developer key)

// Access through the table: absent keys read as their default.
inline int GetInt(const Key& key) {
  return GetInt(key.name, key.defaultValue);
}
inline void SetInt(const Key& key, int value) {
  SetInt(key.name, value);
}
inline std::string GetString(const Key& key, const std::string& defaultValue) {
  return GetString(key.name, defaultValue);
}
inline void SetString(const Key& key, const std::string& value) {
  SetString(key.name, value);
}
inline int GetInt(const Key& prefix, int id) {
  return GetInt(prefix.For(id), prefix.defaultValue);
}
inline void SetInt(const Key& prefix, int id, int value) {
  SetInt(prefix.For(id), value);
}

// For the calling thread's world: true switches to an empty in-memory
// store, false back to the preference file.
void UseMemoryStore(bool inMemory);
bool UsesMemoryStore();

}  // namespace PlayerPrefs
