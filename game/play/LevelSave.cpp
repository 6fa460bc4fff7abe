/*
 * Keeps a SavedLevel as JSON at one fixed path and checks the text before handing a level back.
 * Writes and removals are queued, so the functions that look at the disk first wait for the queue;
 * otherwise they could see a file about to be replaced or deleted. A file that fails to load is
 * moved out of the way, and the caller gets the same empty result as when there is none.
 */
#include "game/play/LevelSave.h"

#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WriteQueue.h"
#include "engine/serial/Json.h"

namespace fs = std::filesystem;

int SavedLevel::TilesLeft() const {
  int n = 0;
  for (const TileState& t : board.tiles) n += !t.removed;
  return n;
}

namespace LevelSave {
namespace {

// Kept for a look rather than overwritten by the next save.
void MoveAside(const fs::path& path, const std::string& why) {
  fs::path bad;
  std::string error;
  if (!engine::platform::MoveAside(path, bad, error)) {
    engine::LogWarning("Saved level " + path.string() + " " + why + "; could not move it aside (" +
                       error + ")");
    // With no way to rename it, the file is deleted, or the next Read would meet it again. The
    // error code keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove(path, ec);
  } else {
    engine::LogWarning("Saved level " + path.string() + " " + why + "; moved to " + bad.string());
  }
}

}  // namespace

fs::path FilePath() { return engine::platform::PersistentDataPath() / "levelInPlay.json"; }

bool Exists() {
  engine::platform::WaitForWrites();
  std::error_code ec;
  return fs::exists(FilePath(), ec);
}

std::optional<SavedLevel> Parse(const std::string& text, std::string& why) {
  auto level = engine::serial::FromJson<SavedLevel>(text, &why);
  if (!level) return std::nullopt;
  // The board itself is checked against its layout when it is restored.
  if (level->MapId <= 0) return why = "it names no level", std::nullopt;
  // The finite test is needed beside the sign test, because NaN < 0 is false.
  if (!std::isfinite(level->time) || level->time < 0)
    return why = "its clock is not a time", std::nullopt;
  if (level->stars < 1 || level->stars > 3) return why = "its stars are not 1 to 3", std::nullopt;
  if (level->board.tiles.empty() || level->deal.tiles.size() != level->board.tiles.size())
    return why = "it holds no board", std::nullopt;
  return level;
}

std::optional<SavedLevel> Read() {
  engine::platform::WaitForWrites();
  const fs::path path = FilePath();
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::string text, why;
  // Something other than a regular file under this name, such as a folder, is moved aside too.
  if (!fs::is_regular_file(path, ec) || !engine::platform::ReadFile(path, text)) {
    MoveAside(path, "cannot be read");
    return std::nullopt;
  }
  auto level = Parse(text, why);
  if (!level) MoveAside(path, "is not a saved level (" + why + ")");
  return level;
}

void Write(const SavedLevel& level) {
  const fs::path path = FilePath();
  // The text is made before queuing, so later changes to `level` cannot reach it.
  engine::platform::WriteFileLater(path, engine::serial::ToJson(level), [path](bool written) {
    // Written at every move: a full disk is warned about once, not each time.
    static engine::FailureStreak writes;  // only the writing thread touches it
    if (written)
      writes.Succeeded("Saving the level in play " + path.string());
    else
      writes.Failed("Saved level " + path.string() + " could not be written");
  });
}

void Remove() { engine::platform::RemoveFileLater(FilePath()); }

}  // namespace LevelSave
