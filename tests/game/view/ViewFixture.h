// A headless world with a manual clock (1/60 s a frame), a fresh data
// folder, a main camera and the board view, driven the way the game drives
// it: levels are loaded through the controller, tiles are tapped by id and
// time is advanced. Records when the controller's events arrive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/play/GameControl.h"
#include "game/view/GameViewManager.h"
#include "tests/support/TempDir.h"

namespace view_test {

// One slot of a test layout: layout x, y, layer.
struct Slot {
  int x, y, z;
};

// Four tiles in a row with gaps: all free.
inline const std::vector<Slot> kFourApart = {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}};
// Three side by side and one apart: the middle one (1) is blocked on both sides.
inline const std::vector<Slot> kThreeInARow = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {20, 0, 0}};

std::shared_ptr<MapData> Layout(const std::vector<Slot>& slots);

class ViewTest : public testing_support::PersistentDataTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the layout through the controller; the views are built at once.
  void Load(const std::vector<Slot>& slots);
  // Gives tile i face faces[i] (and the view that face) and refreshes the board.
  void SetFaces(const std::vector<int>& faces);
  // Runs frames until the opening slide-in has started the clock.
  void FinishOpening();
  void Advance(double seconds) { app_->RunFor(seconds); }
  void Frames(int n) { app_->RunFrames(n); }
  double Now() const;  // scaled seconds since the world started

  GameControl& control() { return *GameControl::Instance(); }
  GameModel& model() { return control().gameModel(); }
  GameViewManager& board() { return *board_; }
  CardView& View(int id);
  engine::Vec3 BoardPos(int id);  // where the tile belongs on the board (local)

  // Times (Now()) at which the controller raised these events.
  std::vector<double> matchAnims_, shuffleCompletes_, resetups_;

  std::unique_ptr<engine::App> app_;
  engine::Camera* cam_ = nullptr;
  GameViewManager* board_ = nullptr;
  engine::LogCapture log_;

 private:
  std::vector<std::pair<int, engine::EventToken>> tokens_;
};

}  // namespace view_test
