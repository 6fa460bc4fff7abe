#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/platform/Host.h"

namespace engine::platform {
namespace {
std::function<bool()> g_frame;
std::function<void(bool)> g_paused;

void OnAnimationFrame() {
  if (!g_frame || !g_frame()) emscripten_cancel_main_loop();
}

// The browser stops animation frames in a hidden tab, so the pause is
// told from the page's own event, not from a frame that would come too late.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (g_paused) g_paused(e->hidden != 0);
  return EM_FALSE;
}
}  // namespace

std::string HostPlatformName() { return "WebGL"; }

void FileWritten() {
  // The page's script (web/pre.js) owns the IndexedDB mount and its sync.
  EM_ASM({
    if (Module.mahjongSyncPersistent) Module.mahjongSyncPersistent();
  });
}

bool HostHasThreads() { return false; }

bool HostDrivesFrames() { return true; }

void RunHostFrames(std::function<bool()> frame, std::function<void(bool)> paused) {
  g_frame = std::move(frame);
  g_paused = std::move(paused);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // 0 frames a second: on the browser's animation frames. No simulated
  // infinite loop: it leaves by throwing through main(), and with
  // WebAssembly's own exceptions that unwinding destroys what main() holds.
  emscripten_set_main_loop(OnAnimationFrame, 0, 0);
}

}  // namespace engine::platform
