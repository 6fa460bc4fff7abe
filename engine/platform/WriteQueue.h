// Module: writes kept off the frame
//
// A file saved at every move (the level in play) is written and synced on
// a thread of its own, so a slow disk never holds up a frame: on phones a
// synced write can take tens of milliseconds. Writes and removals happen
// in the order they were asked for; a write not yet begun is replaced by a
// newer one to the same file, so a burst of moves costs one write. Where
// the host has no threads (the browser build) each is done at once.
//
// Whoever reads such a file, or moves the persistent folder, waits first:
// ReadFile-style callers go through WaitForWrites().
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine::platform {

// Written atomically (WriteFileAtomic) later; `done` hears whether it was,
// on the writing thread.
void WriteFileLater(const std::filesystem::path& path, std::string bytes,
                    std::function<void(bool)> done = {});
// Removed after every write asked for before it.
void RemoveFileLater(const std::filesystem::path& path);
// Returns once everything asked for so far is done.
void WaitForWrites();

}  // namespace engine::platform
