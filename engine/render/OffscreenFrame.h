// Module: frames pictured away from their display
//
// A software display's frame, recorded on its world's thread and turned
// into pixels later on any thread, by a software renderer of its own on a
// surface of the display's pixel format: the very pixels Display::Capture
// gives for that frame. A tool that pictures many frames (the layout
// generator) records each when its world shows it and has them drawn side
// by side while the world goes on.
//
//   std::optional<engine::OffscreenFrame> f = display->RecordOffscreen();
//   std::async(std::launch::async, [f = *f] { return engine::DrawOffscreen(f); });
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

struct OffscreenFrame {
  DrawList list;  // its batches' gpu and source are not used
  struct Picture {
    uint64_t serial = 0;  // the texture the batches name
    std::shared_ptr<const RgbaImage> pixels;
    bool smooth = true;
  };
  std::vector<Picture> textures;  // every texture the list draws, once
  uint32_t format = 0;            // SDL pixel format of the display's surface
};

// The frame's pixels, alpha opaque as in a capture; empty when no renderer
// could be made. Any thread; the frame is only read.
RgbaImage DrawOffscreen(const OffscreenFrame& frame);

}  // namespace engine
