// Compiled into every test program: tests run with no display and no sound
// card, and screenshots come from the software renderer so they are the same
// on every machine. The dummy video driver, unlike offscreen, loads no GL
// driver, whose own allocations the leak checker would report as ours.
// A variable already set by the caller wins.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
  }
} headlessEnvironment;
}  // namespace
