// The developer's gallery: every tile set's 42 faces, every background and
// each UI control in its states, on one screen ("Gallery").
#pragma once

namespace mahjong {
void RegisterGalleryScene();
}
