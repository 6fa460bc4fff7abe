#include "game/view/TileFocus.h"

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/play/GameControl.h"
#include "game/view/GameViewManager.h"
#include "game/view/HighlightArt.h"
#include "game/view/TilePicture.h"
#include "game/view/TileSet.h"

namespace tile_focus {

int NearestInDirection(const std::vector<Candidate>& candidates, engine::Vec2 from,
                       Direction direction) {
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates) {
    const float dx = c.at.x - from.x, dy = c.at.y - from.y;
    float along = 0, across = 0;
    switch (direction) {
      case Direction::Left:
        along = -dx, across = dy;
        break;
      case Direction::Right:
        along = dx, across = dy;
        break;
      case Direction::Up:
        along = dy, across = dx;
        break;
      case Direction::Down:
        along = -dy, across = dx;
        break;
    }
    // A tile a layer up sits a little up and left of the one below: only
    // what lies clearly that way counts.
    if (along <= 0.05f) continue;
    const float score = along * along + 9 * across * across;
    if (score < bestScore) bestScore = score, best = c.id;
  }
  return best;
}

int Nearest(const std::vector<Candidate>& candidates, engine::Vec2 at) {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates) {
    const float d = engine::Vec2::Distance(c.at, at);
    if (d < bestDistance) bestDistance = d, best = c.id;
  }
  return best;
}

}  // namespace tile_focus

TileFocus* TileFocus::Create(GameViewManager* board) {
  auto* go = engine::GameObject::Create("TileFocus", board->gameObject());
  auto* focus = go->AddComponent<TileFocus>();
  focus->board_ = board;
  auto* ringGo = engine::GameObject::Create("FocusRing", go);
  auto* ring = ringGo->AddComponent<engine::SpriteRenderer>();
  ring->SetSprite(board_art::FocusSprite());
  ring->SetSortingLayerName("TileMoving");
  ring->SetSortingOrder(kRingOrder);
  ringGo->SetActive(false);
  focus->ring_ = ring;
  return focus;
}

engine::Vec2 TileFocus::WorldAt(int id) const {
  GameViewManager* board = board_.get();
  CardView* view = board ? board->GetCardView(id) : nullptr;
  if (!view) return lastAt_;
  const float ppu = TileSet::kPixelsPerUnit;
  return view->transform()
      ->TransformPoint({tile_picture::kTopCentreX / ppu, -tile_picture::kTopCentreY / ppu, 0})
      .xy();
}

bool TileFocus::Usable(int id) const {
  GameViewManager* board = board_.get();
  if (id < 0 || !board || !board->GetCardView(id)) return false;
  auto data = GameControl::Instance()->getCardData(id);
  return data && !data->isRemoved && data->canClick;
}

std::vector<tile_focus::Candidate> TileFocus::FreeTiles() const {
  std::vector<tile_focus::Candidate> out;
  for (const auto& tile : GameControl::Instance()->GetListCard())
    if (Usable(tile->uniqueId)) out.push_back({tile->uniqueId, WorldAt(tile->uniqueId)});
  return out;
}

void TileFocus::Move(tile_focus::Direction direction) {
  const std::vector<tile_focus::Candidate> free = FreeTiles();
  if (free.empty()) return Hide();
  if (visible_ && Usable(focused_)) {
    std::vector<tile_focus::Candidate> others;
    for (const auto& c : free)
      if (c.id != focused_) others.push_back(c);
    const int next = tile_focus::NearestInDirection(others, WorldAt(focused_), direction);
    if (next >= 0) focused_ = next;
  } else if (visible_) {
    // The focused tile went (matched, or covered again by an undo).
    focused_ = tile_focus::Nearest(free, lastAt_);
  } else {
    const int selected = GameControl::Instance()->preSelectedId;
    engine::Camera* cam = board_ ? board_->camera() : nullptr;
    const engine::Vec2 centre = cam ? cam->transform()->position().xy() : engine::Vec2{};
    focused_ = Usable(selected) ? selected : tile_focus::Nearest(free, centre);
  }
  visible_ = true;
  lastAt_ = WorldAt(focused_);
}

bool TileFocus::Activate() {
  if (!visible_ || !Usable(focused_) || !board_) return false;
  return board_->TapTile(focused_);
}

void TileFocus::Hide() {
  visible_ = false;
}

void TileFocus::LateUpdate() {
  if (engine::Input::GetMouseButtonDown(0)) visible_ = false;
  if (visible_ && !Usable(focused_)) {
    // Follow the play: the next free tile where the focused one was.
    focused_ = tile_focus::Nearest(FreeTiles(), lastAt_);
    visible_ = focused_ >= 0;
  }
  if (visible_) lastAt_ = WorldAt(focused_);
  if (engine::SpriteRenderer* ring = ring_.get()) {
    ring->gameObject()->SetActive(visible_);
    if (visible_) ring->transform()->SetPosition({lastAt_.x, lastAt_.y, -5});
  }
}
