// Module: folders and platform
//
// Where the game's files are:
// - persistent data: $XDG_DATA_HOME/norvix-mahjong (default
//   ~/.local/share/norvix-mahjong), overridden by --data-dir or
//   MAHJONG_DATA_DIR; tests always point it at a fresh temporary folder;
// - built-in resources and streaming assets: share/mahjong/Resources and
//   share/mahjong/StreamingAssets beside the executable's bin/ folder, so the
//   build tree runs without installing;
// - data path: the application's own folder (share/mahjong).
//
// Desktop-only calls live here and nowhere else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::platform {

// Folders
std::filesystem::path PersistentDataPath();  // created on first use
std::filesystem::path ResourcesPath();
std::filesystem::path StreamingAssetsPath();
std::filesystem::path DataPath();
std::filesystem::path ExecutableDir();

// Overrides (command line, tests). An empty path restores the default.
void SetPersistentDataPath(const std::filesystem::path& dir);
void SetSharePath(const std::filesystem::path& shareDir);  // parent of Resources/StreamingAssets

// Platform facts
std::string PlatformName();  // "Linux" on the desktop, "WebGL" in the browser
std::string AppVersion();

// Files: whole-file reads and safe writes. WriteFileAtomic writes a
// temporary file beside the target and renames it over the old one, so a
// crash never leaves a half-written file.
bool ReadFile(const std::filesystem::path& path, std::string& out);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// The temporary beside `path` that this process writes before renaming:
// path + ".tmp" + the process id.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
// Removes the temporaries of that form that killed runs left in `folder`
// and its subfolders: regular files named "*.tmp<digits>" whose process is
// gone, or ours but older than this run (a reused id). Links are not
// followed. Answers how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);
// Keeps an ever-growing file in bounds: once `path` holds `maxBytes` or
// more, it becomes path + ".1" (replacing the older one). True when it did.
bool RotateFile(const std::filesystem::path& path, uint64_t maxBytes);

// An ever-growing file of lines kept open between appends (an event log
// written a line at a time): each Append writes its text at the end in one
// go, unbuffered, so it is in the file once Append returns, and rotates the
// file as RotateFile does first. It opens again when asked for another path
// or when the file was deleted or moved away meanwhile. False when the text
// could not be written.
class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile() { Close(); }

  bool Append(const std::filesystem::path& path, std::string_view text, uint64_t maxBytes);
  void Close();

 private:
  bool Open(const std::filesystem::path& path);
  std::filesystem::path path_;
  int fd_ = -1;
};

// Keeps a bad file for a look rather than letting the next write replace
// it: `path` becomes path + ".bad" (replacing an older one), answered in
// `moved`. False, with the reason, when it cannot be moved.
bool MoveAside(const std::filesystem::path& path, std::filesystem::path& moved, std::string& why);

// True when `path`, after resolving "." and "..", lies inside `root`.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace engine::platform
