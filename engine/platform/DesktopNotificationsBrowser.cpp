#include "engine/platform/DesktopNotifications.h"

namespace engine::platform {

// A page has no session bus; the schedule file still records every reminder.
bool ShowDesktopNotification(const DesktopNotification&, uint32_t&, std::string& error) {
  error = "no session bus in the browser";
  return false;
}

}  // namespace engine::platform
