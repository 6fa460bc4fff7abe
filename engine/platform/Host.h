// Module: the host the game runs in (the desktop, or a browser's page)
//
// What differs between the two beyond the files they compile: the
// platform's name, who owns the frame loop, and how the persistent folder
// outlives the run. HostDesktop.cpp is the desktop's; HostBrowser.cpp the
// browser build's, where the page calls our frames on its animation frames
// and the persistent folder is an in-memory copy of one kept in IndexedDB.
#pragma once

#include <functional>
#include <string>

namespace engine::platform {

// "Linux" on the desktop, "WebGL" in the browser (content packs are built
// per platform folder).
std::string HostPlatformName();

// Called after every atomic write of a file: the browser copies the
// persistent folder back to IndexedDB (coalesced; the desktop does nothing).
void FileWritten();

// False where the game has its one thread only (the browser build).
bool HostHasThreads();

// True when the host, not a loop of ours, calls each frame.
bool HostDrivesFrames();
// Hands the frame loop to the host: `frame` runs on each of its frames
// until it answers false; `paused` hears the page being hidden (true) and
// shown again (false), at once, even while no frames come. Only where
// HostDrivesFrames(). It comes back at once, before the first frame: what
// the frames use must outlive its caller (main() returns, the page goes on).
void RunHostFrames(std::function<bool()> frame, std::function<void(bool)> paused);

}  // namespace engine::platform
