// The keyboard's focus on the board: which free tile the arrow keys have
// reached, and the ring that shows it. The arrow keys move it to the
// nearest free tile in their direction; Enter taps the focused tile the way
// a finger would (GameViewManager::TapTile). A tap with the mouse or a
// finger hides the ring until the next arrow key.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

class GameViewManager;

namespace tile_focus {

enum class Direction { Left, Right, Up, Down };

// A free tile and where its top surface's centre is (world units, y up).
struct Candidate {
  int id;
  engine::Vec2 at;
};

// The candidate nearest `from` in `direction`, -1 when none lies that way.
// A tile straight along the direction beats a closer one off to the side:
// the sideways distance counts three times.
int NearestInDirection(const std::vector<Candidate>& candidates, engine::Vec2 from,
                       Direction direction);
// The candidate nearest `at`, -1 when there are none.
int Nearest(const std::vector<Candidate>& candidates, engine::Vec2 at);

}  // namespace tile_focus

class TileFocus : public engine::Component {
 public:
  static constexpr int kRingOrder = 2500;  // above the board and flying tiles, under the spark

  // Makes the ring under `board`'s root.
  static TileFocus* Create(GameViewManager* board);

  // The arrow keys: shows the ring, or moves it. From nothing the focus
  // starts at the selected tile, else at the free tile nearest the screen's
  // centre.
  void Move(tile_focus::Direction direction);
  // Taps the focused tile; false when no free tile has the focus.
  bool Activate();
  void Hide();
  int focusedId() const { return focused_; }
  bool visible() const { return visible_; }

  std::vector<tile_focus::Candidate> FreeTiles() const;

 protected:
  void LateUpdate() override;

 private:
  bool Usable(int id) const;  // on the board, free
  engine::Vec2 WorldAt(int id) const;
  engine::Ref<GameViewManager> board_;
  engine::Ref<engine::SpriteRenderer> ring_;
  int focused_ = -1;
  engine::Vec2 lastAt_;
  bool visible_ = false;
};
