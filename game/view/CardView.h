// The view of one tile: its body and face sprites, the selection and hint
// highlights, and the corner markers that give the board's bounds. Built by
// the "CardView" template (MakeCardView) and driven by GameViewManager; a tap
// on it goes to the game controller as NotifyCardClick(id).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/CardData.h"
#include "game/view/SpriteOrderData.h"
#include "game/view/TileSet.h"

// Plays the two hint clips on a tile view: "hint2" pulses the first
// highlight part, "hint" the second, half a beat later, so the two tiles of
// a hint pulse in turn.
class HintAnimation : public engine::Component {
 public:
  engine::SpriteRenderer* part0 = nullptr;  // shown by "hint2"
  engine::SpriteRenderer* part1 = nullptr;  // shown by "hint"
  static constexpr float kBeat = 0.45f;     // seconds from bright to dim

  void Play(const std::string& clip);
  void Stop();  // both parts at rest, no tween left running
  const std::string& playing() const { return playing_; }

 protected:
  void OnDestroy() override { Stop(); }

 private:
  std::string playing_;
};

class CardView : public engine::Component {
 public:
  static constexpr engine::Color greyColor = TileSet::kGreyColor;
  static constexpr int kOrdersPerLayer = 20;

  // Parts (set by the template)
  engine::Transform* minPos = nullptr;         // lower-left corner marker
  engine::Transform* maxPos = nullptr;         // upper-right corner marker
  engine::SpriteRenderer* baseView = nullptr;  // the body
  engine::SpriteRenderer* view = nullptr;      // the face
  engine::SpriteRenderer* fade = nullptr;      // selection highlight
  std::vector<SpriteOrderData> spriteOrder;    // every drawable part
  std::vector<SpriteOrderData> hint0, hint1;   // the parts of the two hint highlights
  engine::GameObject* hint = nullptr;          // the hint highlight
  HintAnimation* hintAnim = nullptr;

  int id = 0;          // the tile's uniqueId
  int cacheLayer = 0;  // the layer used for sorting orders

  // Set-up and skin; SetData first puts a reused view back at rest
  void SetData(const CardData& data, std::shared_ptr<engine::Sprite> sprt,
               std::shared_ptr<engine::Sprite> baseSprite);
  void UpdateView(std::shared_ptr<engine::Sprite> sprt, std::shared_ptr<engine::Sprite> baseSprite);
  // The tint shown while blocked: the tile set's own (greyColor by default).
  void SetGreyColor(engine::Color grey);

  // Drawing order
  // Sorting orders layer × 20 + part order; depth -0.1 × (x + y) + zOrder,
  // so within a layer tiles further right and lower are drawn on top.
  void ResetLayer(int layer, Vector2Int position);
  void ResetHint(const std::vector<SpriteOrderData>& data);  // same orders, with cacheLayer
  void SetTopView(int layer);  // body at `layer`, face above it, highlights hidden

  // States
  void setCanClick(bool canClick);  // white when free, the set's grey when blocked
  void SetShuffle(bool isShffule);  // grey whatever the state while true
  void setClick(bool isClick);      // the selection highlight
  void ShowHint(bool isShow, int index, bool delay);
  bool canClickShown() const { return canClick_; }

  // Taps
  void OnClick();  // sends NotifyCardClick(id) to the game controller
  // Where the centre of the top surface is on the display, in pixels.
  engine::Vec2 ScreenPosition() const;
  // A point of the top surface: `at` runs from -1 to 1 across and down it
  // (0, 0 is its centre), in display pixels.
  engine::Vec2 ScreenPosition(engine::Vec2 at) const;
  // Whether a world point lies on the tile's body (top surface and sides),
  // not merely on its picture, whose shadow reaches over the neighbours.
  bool BodyContains(engine::Vec2 world) const;

 private:
  void ApplyTint();
  void RestoreRest();
  void Relayer(int layer, Vector2Int position);
  // The slot whose sorting orders and depths the parts hold, laid out with
  // the view at the template's place; unset once anything else reorders them.
  bool layered_ = false;
  int layeredLayer_ = 0;
  Vector2Int layeredAt_{};
  bool canClick_ = true;
  bool shuffle_ = false;
  engine::Color grey_ = greyColor;
};

// The template of the board's tile view ("CardView").
engine::GameObject* MakeCardView();
