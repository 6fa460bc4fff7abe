// The level editor's panels are part of the frame the display sends: a
// designer sees them over the grid, and a picture of the screen holds them.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/input/MediaRuntime.h"
#include "engine/render/Display.h"
#include "game/tools/editor/ToolsScene.h"
#include "tests/support/TempDir.h"

namespace {

class EditorPanelsOnScreen : public testing_support::PersistentDataTest {};

TEST_F(EditorPanelsOnScreen, ThePanelsAreInThePictureOverTheBackdrop) {
  engine::App app(engine::AppOptions::Headless());
  engine::MediaOptions media;
  media.display.width = 540;
  media.display.height = 960;
  media.audio = false;
  ASSERT_TRUE(engine::AttachMedia(app, media));
  tools_scene::RegisterToolsScene();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Tools"));
  app.RunFrames(3);
  engine::Display* d = engine::Display::Get();
  const engine::RgbaImage shot = d->Capture();
  ASSERT_FALSE(shot.empty());
  int triangleBatches = 0;
  for (const auto& b : d->lastFrame().batches()) triangleBatches += b.indexCount > 0;
  EXPECT_GT(triangleBatches, 0) << "the panels' triangles are recorded with the frame";
  // The editor's panel fills the top of a phone-shaped screen in its own
  // dark colour; the backdrop below it is the scene's blue-green.
  const engine::Rgba8 panel = shot.At(270, 350), backdrop = shot.At(4, 700);
  EXPECT_FALSE(engine::Near(panel, backdrop, 8))
      << "panel " << int(panel.r) << "," << int(panel.g) << "," << int(panel.b) << " backdrop "
      << int(backdrop.r) << "," << int(backdrop.g) << "," << int(backdrop.b);
  engine::DetachMedia(app);
}

}  // namespace
