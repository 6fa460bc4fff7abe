// Module: preference store
//
// Small named values (int, float, string) kept across runs, in the file
// "prefs.json" of the persistent data folder.
//
// When it writes: every Set*, DeleteKey and DeleteAll writes the whole file
// at once (the store is small), through a temporary file renamed over the
// old one, so the file on disk always holds the last change and a crash
// never leaves half a file. Save() writes again; it is there for callers
// that expect a flush.
//
// Reading: a missing file is an empty store. A file that cannot be read or
// is not a valid store is moved aside to "prefs.bad" (replacing an older
// one), a warning is logged, and the store starts empty; the game goes on.
//
// A key holds one value of one type: setting it with another type replaces
// it; reading it as a type it does not hold answers the default.
//
// Threads: there is one file, so the store is shared by every world of the
// process behind a lock. It follows the persistent data folder: when the
// folder changes (tests, --data-dir) the next call reads the new folder's file.
#pragma once

#include <string>

namespace engine {

class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();  // problems are logged, never thrown

  static constexpr const char* kFileName = "prefs.json";
  static constexpr const char* kBadFileName = "prefs.bad";

  // The file's text form, for tools and the fuzz target: parses `text` as a
  // store file; answers false (with a reason) when it is not a valid one,
  // else true with the text the store would write for it.
  static bool ParseForCheck(const std::string& text, std::string* written, std::string* error);
};

}  // namespace engine
