#include "engine/platform/Host.h"

namespace engine::platform {

std::string HostPlatformName() { return "Linux"; }

void FileWritten() {}

bool HostHasThreads() { return true; }

bool HostDrivesFrames() { return false; }

void RunHostFrames(std::function<bool()> frame, std::function<void(bool)>) {
  // The App runs its own paced loop on the desktop; this is never asked for.
  while (frame()) {
  }
}

}  // namespace engine::platform
