#include "game/view/CardView.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/play/GameControl.h"
#include "game/view/HighlightArt.h"
#include "game/view/TilePicture.h"
#include "game/view/TileSet.h"

// Hint clips -------------------------------------------------------------------

void HintAnimation::Play(const std::string& clip) {
  Stop();
  engine::SpriteRenderer* part = clip == "hint" ? part1 : part0;
  engine::SpriteRenderer* other = clip == "hint" ? part0 : part1;
  if (other) other->gameObject()->SetActive(false);
  if (!part) return;
  playing_ = clip;
  part->gameObject()->SetActive(true);
  engine::Ref<engine::SpriteRenderer> ref(part);
  auto tween = engine::Tween::Value(1, 0.35f, kBeat,
                                    [ref](float a) {
                                      if (auto* r = ref.get()) r->SetColor({1, 1, 1, a});
                                    })
                   .SetTarget(this)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo);
  if (clip == "hint") tween.SetDelay(kBeat);
}

void HintAnimation::Stop() {
  engine::Tween::Kill(this);
  playing_.clear();
  for (auto* part : {part0, part1})
    if (part) part->SetColor(engine::Color::White());
}

// Set-up -----------------------------------------------------------------------

void CardView::SetData(const CardData& data, std::shared_ptr<engine::Sprite> sprt,
                       std::shared_ptr<engine::Sprite> baseSprite) {
  RestoreRest();
  id = data.uniqueId;
  cacheLayer = data.layer;
  // A view handed out again for the same slot (a restart) still holds that
  // slot's layering; anything else is laid out as a new view would be, from
  // the template's own place, so the parts' depths do not carry where the
  // last board left the view.
  if (!layered_ || layeredLayer_ != data.layer || layeredAt_ != data.position) {
    engine::Transform* t = transform();
    if (t->localPosition() != engine::Vec3{}) t->SetLocalPosition({});
    Relayer(data.layer, data.position);
    layered_ = true;
    layeredLayer_ = data.layer;
    layeredAt_ = data.position;
  }
  UpdateView(std::move(sprt), std::move(baseSprite));
  setCanClick(data.canClick);
}

void CardView::UpdateView(std::shared_ptr<engine::Sprite> sprt,
                          std::shared_ptr<engine::Sprite> baseSprite) {
  if (view) view->SetSprite(std::move(sprt));
  if (baseView) baseView->SetSprite(std::move(baseSprite));
}

// A pooled view comes back as the last board left it: mid-rock, on the
// moving layer, selected or hinted.
void CardView::RestoreRest() {
  // Only what changed: each set marks the view's parts for a new placement.
  engine::Transform* t = transform();
  if (t->localRotation() != 0) t->SetLocalRotation(0);
  if (t->localScale() != engine::Vec3{1, 1, 1}) t->SetLocalScale({1, 1, 1});
  for (engine::SpriteRenderer* part : {baseView, view})
    if (part && part->sortingLayerName() != "Default") part->SetSortingLayerName("Default");
  shuffle_ = false;
  setClick(false);
  ShowHint(false, 0, false);
}

// Drawing order ------------------------------------------------------------------

void CardView::ResetLayer(int layer, Vector2Int position) {
  // Depths taken wherever the view is now (an undo flight) are not a slot's own.
  layered_ = false;
  Relayer(layer, position);
}

void CardView::Relayer(int layer, Vector2Int position) {
  const int band = layer * kOrdersPerLayer;
  const float depth = -0.1f * float(position.x + position.y);
  for (const SpriteOrderData& part : spriteOrder) {
    if (part.sprite) {
      part.sprite->SetSortingOrder(band + part.order);
      engine::Transform* t = part.sprite->transform();
      const engine::Vec3 p = t->position();
      t->SetPosition({p.x, p.y, depth + part.zOrder});
    }
    if (part.spriteMask) {
      part.spriteMask->frontSortingOrder = band + part.order + 1;
      part.spriteMask->backSortingOrder = band + part.order - 1;
    }
  }
}

void CardView::ResetHint(const std::vector<SpriteOrderData>& data) {
  const int band = cacheLayer * kOrdersPerLayer;
  for (const SpriteOrderData& part : data) {
    if (part.sprite) part.sprite->SetSortingOrder(band + part.order);
    if (part.spriteMask) {
      part.spriteMask->frontSortingOrder = band + part.order + 1;
      part.spriteMask->backSortingOrder = band + part.order - 1;
    }
  }
}

void CardView::SetTopView(int layer) {
  layered_ = false;
  if (baseView) baseView->SetSortingOrder(layer);
  if (view) view->SetSortingOrder(layer + 1);
  setClick(false);
  ShowHint(false, 0, false);
}

// States ---------------------------------------------------------------------------

void CardView::ApplyTint() {
  const engine::Color c = canClick_ && !shuffle_ ? engine::Color::White() : grey_;
  if (baseView) baseView->SetColor(c);
  if (view) view->SetColor(c);
}

void CardView::SetGreyColor(engine::Color grey) {
  grey_ = grey;
  ApplyTint();
}

void CardView::setCanClick(bool canClick) {
  canClick_ = canClick;
  ApplyTint();
}

void CardView::SetShuffle(bool isShffule) {
  shuffle_ = isShffule;
  ApplyTint();
}

void CardView::setClick(bool isClick) {
  if (fade) fade->gameObject()->SetActive(isClick);
}

void CardView::ShowHint(bool isShow, int index, bool delay) {
  ResetHint(index == 1 ? hint1 : hint0);
  if (hint) hint->SetActive(isShow);
  if (!hintAnim) return;
  if (isShow)
    hintAnim->Play(delay ? "hint" : "hint2");
  else
    hintAnim->Stop();
}

// Taps -------------------------------------------------------------------------------

void CardView::OnClick() {
  GameControl::Instance()->NotifyCardClick(id);
}

engine::Vec2 CardView::ScreenPosition() const {
  return ScreenPosition({0, 0});
}

engine::Vec2 CardView::ScreenPosition(engine::Vec2 at) const {
  using namespace tile_picture;
  engine::Camera* cam = engine::Camera::main();
  // The top surface's centre sits up and left of the picture's centre.
  const float ppu = TileSet::kPixelsPerUnit;
  const engine::Vec3 point =
      transform()->TransformPoint({(kTopCentreX + at.x * kTopWidth / 2) / ppu,
                                   -(kTopCentreY + at.y * kTopHeight / 2) / ppu, 0});
  return cam ? cam->WorldToScreenPoint(point) : engine::Vec2{point.x, point.y};
}

bool CardView::BodyContains(engine::Vec2 world) const {
  using namespace tile_picture;
  const engine::Vec3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
  // In picture pixels from its top-left corner, y down.
  const float x = local.x * TileSet::kPixelsPerUnit + kWidth / 2.0f;
  const float y = kHeight / 2.0f - local.y * TileSet::kPixelsPerUnit;
  return x >= 0 && y >= 0 && x <= kTopWidth + kDepth && y <= kTopHeight + kDepth;
}

// Template ------------------------------------------------------------------------------

namespace {
engine::SpriteRenderer* Part(engine::GameObject* root, const char* name,
                             std::shared_ptr<engine::Sprite> sprite) {
  auto* go = engine::GameObject::Create(name, root);
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(std::move(sprite));
  return r;
}
}  // namespace

engine::GameObject* MakeCardView() {
  auto* root = engine::GameObject::Create("CardView");
  auto* card = root->AddComponent<CardView>();
  const float ppu = TileSet::kPixelsPerUnit;
  const float halfW = tile_picture::kWidth / 2.0f / ppu, halfH = tile_picture::kHeight / 2.0f / ppu;

  // Body and face get their pictures from the tile set; the highlights are ours.
  card->baseView = Part(root, "Base", nullptr);
  card->view = Part(root, "View", nullptr);
  card->fade = Part(root, "Fade", board_art::SelectionSprite());
  card->fade->gameObject()->SetActive(false);
  card->hint = engine::GameObject::Create("Hint", root);
  auto* hintPart0 = Part(card->hint, "Hint0", board_art::HintSprite(0));
  auto* hintPart1 = Part(card->hint, "Hint1", board_art::HintSprite(1));
  card->hint->SetActive(false);
  card->hintAnim = root->AddComponent<HintAnimation>();
  card->hintAnim->part0 = hintPart0;
  card->hintAnim->part1 = hintPart1;

  card->spriteOrder = {{nullptr, card->baseView, 0, 0},
                       {nullptr, card->view, 0, 1},
                       {nullptr, card->fade, 0, 2},
                       {nullptr, hintPart0, 0, 3},
                       {nullptr, hintPart1, 0, 3}};
  card->hint0 = {{nullptr, hintPart0, 0, 3}};
  card->hint1 = {{nullptr, hintPart1, 0, 3}};

  card->minPos = engine::GameObject::Create("MinPos", root)->transform();
  card->minPos->SetLocalPosition({-halfW, -halfH, 0});
  card->maxPos = engine::GameObject::Create("MaxPos", root)->transform();
  card->maxPos->SetLocalPosition({halfW, halfH, 0});
  return root;
}
