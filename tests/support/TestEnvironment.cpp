// Compiled into every test program: tests run with no display and no sound
// card, and screenshots come from the software renderer so they are the
// same on every machine. A variable already set by the caller wins.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
  }
} headlessEnvironment;
}  // namespace
