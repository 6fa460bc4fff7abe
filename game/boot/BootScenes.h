// The boot's scenes: the intro clip ("Intro") and the loading screen
// ("Loading", which loads "SampleScene" and "Menu" on top of itself).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace boot {

inline constexpr const char* kIntroScene = "Intro";
inline constexpr const char* kLoadingScene = "Loading";

void RegisterBootScenes();

// The loading screen's look on a canvas of its own, built on `root`: what
// the scene "Loading" shows, and what the intro prepares out of sight.
struct LoadingScreen {
  engine::ui::Image* bar = nullptr;
  engine::ui::Text* label = nullptr;
};
LoadingScreen BuildLoadingScreen(engine::GameObject* root);

}  // namespace boot
