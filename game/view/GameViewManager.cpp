#include "game/view/GameViewManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/content/ResourceHelper.h"
#include "game/play/GameControl.h"
#include "game/play/HudLayout.h"
#include "game/play/UiKit.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerServices.h"
#include "game/util/Async.h"
#include "game/view/HighlightArt.h"
#include "game/view/TileSetAtlas.h"

namespace {
thread_local std::optional<float> tAspect;

float CameraStep(float v) {
  return 0.7f * std::min(2 * v, 1.0f);
}
}  // namespace

// Screen ------------------------------------------------------------------------------

float GameViewManager::curAspect() {
  if (!tAspect) {
    engine::Display* d = engine::Display::Get();
    tAspect = d ? d->aspect() : six16;
  }
  return *tAspect;
}

void GameViewManager::ResetAspect() {
  tAspect.reset();
}

GameViewManager* GameViewManager::Create(engine::Camera* cam) {
  auto* root = engine::GameObject::Create("GameViewManager");
  auto* m = root->AddComponent<GameViewManager>();
  m->cardParent = engine::GameObject::Create("CardParent", root);
  m->movingEffect = engine::GameObject::Create("MovingEffect", root);
  auto* spark = m->movingEffect->AddComponent<engine::SpriteRenderer>();
  spark->SetSprite(board_art::SparkSprite());
  spark->SetSortingLayerName("TileMoving");
  spark->SetSortingOrder(3000);
  m->movingEffect->SetActive(false);
  m->cam = cam;
  // The way back to the level editor from a play test, over every screen.
  auto* cheat = engine::GameObject::Create("ToolCheat", root);
  cheat->AddComponent<engine::ui::Canvas>()->SetSortingOrder(900);
  engine::Ref<GameViewManager> self(m);
  play_ui::TextButton(
      cheat, "Editor", {0, 1}, {150, -250}, {240, 90}, play_ui::palette::Amber,
      [self] {
        if (GameViewManager* v = self.get()) v->LoadTool();
      },
      40);
  cheat->SetActive(false);
  m->ToolCheat = cheat;
  m->pool = MakeTileViewPool(root, m->asset.cardView);
  m->focus = TileFocus::Create(m);
  return m;
}

// Enough copies for the largest board are made with the scene, so the first
// level already reuses them; a larger board grows the pool. Views given back
// stay under the tile parent they were handed out to, and stay enabled: a
// restart hands them out again in the same frame, so switching their parts
// off and on again would be wasted. Until then they wait off the board, and
// those the next board does not take are switched off on the next frame
// (HideIdleViews). The copies made with the scene wait off the board too.
Norvix::QEL::PoolManager* GameViewManager::MakeTileViewPool(engine::GameObject* parent,
                                                            engine::Template cardView) {
  using namespace Norvix::PrefabPool::Player;
  auto* go = engine::GameObject::Create("PoolManager", parent);
  go->transform()->SetLocalPosition(kOffBoard);
  auto* pool = go->AddComponent<ZvkPrefabPool>();
  PoolProperties cards;
  cards.m_poolName = "CardView";
  cards.m_prefab = {"CardView", std::move(cardView)};
  cards.m_initialSize = kPooledTileViews;
  cards.m_maximumSize = kPooledTileViews;
  cards.m_behaviour = Behaviour::ExpandIfFull | Behaviour::ExternalOwnership;
  cards.m_keepObjectsEnabled = true;
  pool->m_poolProperties = {cards};
  auto* manager = go->AddComponent<Norvix::QEL::PoolManager>();
  manager->pool = pool;
  manager->cardPrefab = cards.m_prefab;
  return manager;
}

engine::Camera* GameViewManager::camera() const {
  if (engine::Camera* c = cam.get()) return c;
  return engine::Camera::main();
}

// Lifecycle ------------------------------------------------------------------------------

void GameViewManager::Awake() {
  if (!asset.cardView) asset.cardView = MakeCardView;
}

void GameViewManager::OnEnable() {
  Subscribe();
  if (GameControl::IsToolEditing && ToolCheat) ToolCheat->SetActive(true);
}

void GameViewManager::Start() {
  // Screens of other shapes get their own room for the HUD.
  const float aspect = curAspect();
  if (aspect > 0.745f && aspect < 0.755f) {
    marginY = 0.1f;
    Margin = {0.5f, 3.2f};
  } else if (aspect < 0.47f) {
    marginY = 0.15f;
    Margin = {0.5f, 3.6f};
  }
}

void GameViewManager::OnDisable() {
  Unsubscribe();
}
void GameViewManager::OnDestroy() {
  Unsubscribe();
}

void GameViewManager::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  GameControl& c = *GameControl::Instance();
  c.InitMap.Add(this, &GameViewManager::InitMap);
  c.CleanMap.Add(this, &GameViewManager::CleanMap);
  c.OnTilesetChanged.Add(this, &GameViewManager::OnTilesetChanged);
  c.OnChangeCardView.Add(this, &GameViewManager::OnCardChangeView);
  c.OnCardSelectChanged.Add(this, &GameViewManager::OnCardSelectChanged);
  c.OnSelectFail.Add(this, &GameViewManager::OnSelectFail);
  c.OnMatched.Add(this, &GameViewManager::OnMatched);
  c.OnHint.Add(this, &GameViewManager::OnHint);
  c.OnUndo.Add(this, &GameViewManager::OnUndo);
  c.OnShuffle.Add(this, &GameViewManager::OnShuffle);
  c.ClearMapShuffle.Add(this, &GameViewManager::CleanShuffleMap);
  c.ResetupMapShuffle.Add(this, &GameViewManager::ResetupMapShuffle);
  c.OnEnd.Add(this, &GameViewManager::OnEnd);
  engine::ui::EventSystem::Get().worldClick.Add(this, &GameViewManager::OnWorldClick);
}

void GameViewManager::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  GameControl& c = *GameControl::Instance();
  c.InitMap.Remove(this, &GameViewManager::InitMap);
  c.CleanMap.Remove(this, &GameViewManager::CleanMap);
  c.OnTilesetChanged.Remove(this, &GameViewManager::OnTilesetChanged);
  c.OnChangeCardView.Remove(this, &GameViewManager::OnCardChangeView);
  c.OnCardSelectChanged.Remove(this, &GameViewManager::OnCardSelectChanged);
  c.OnSelectFail.Remove(this, &GameViewManager::OnSelectFail);
  c.OnMatched.Remove(this, &GameViewManager::OnMatched);
  c.OnHint.Remove(this, &GameViewManager::OnHint);
  c.OnUndo.Remove(this, &GameViewManager::OnUndo);
  c.OnShuffle.Remove(this, &GameViewManager::OnShuffle);
  c.ClearMapShuffle.Remove(this, &GameViewManager::CleanShuffleMap);
  c.ResetupMapShuffle.Remove(this, &GameViewManager::ResetupMapShuffle);
  c.OnEnd.Remove(this, &GameViewManager::OnEnd);
  engine::ui::EventSystem::Get().worldClick.Remove(this, &GameViewManager::OnWorldClick);
}

// Building the board ------------------------------------------------------------------------

void GameViewManager::InitMap(int /*mapId*/, const CardList& list) {
  minX = 999;
  maxX = -999;
  // Without the content packs only the built-in tile set 3 is sure to exist.
  Norvix::QEL::GameController::Instance()->RequestCheckAssetBundleDownloadSuccess([](bool ready) {
    if (!ready) PlayerServices::Instance()->CurrentTileSetId(ResourceHelper::kFallbackTileSet);
  });
  engine::Ref<GameViewManager> self(this);
  CardList tiles = list;
  ResourceHelper::Instance()->LoadTileSet(PlayerServices::Instance()->CurrentTileSetId(),
                                          [self, tiles](std::shared_ptr<TileSet> set) {
                                            GameViewManager* m = self.get();
                                            if (!m || !set) return;
                                            m->currentTileSet = OneTextureTileSet(set);
                                            m->BuildViews(tiles);
                                          });
}

void GameViewManager::BuildViews(const CardList& list) {
  for (const auto& tile : list) {
    minX = std::min(minX, tile->position.x);
    maxX = std::max(maxX, tile->position.x);
  }
  for (const auto& tile : list) {
    const engine::Vec3 pos = GetCardPos(*tile, asset.offset, asset.layerOffset);
    engine::GameObject* go = pool ? pool->SpawnCardItem(cardParent) : nullptr;
    if (!go) go = engine::Instantiate(asset.cardView, cardParent);
    CardView* view = go ? go->GetComponent<CardView>() : nullptr;
    if (!view) {
      engine::LogError("CardView template has no CardView");
      if (go) ReleaseView(go);
      continue;
    }
    // A view handed out again to the same slot keeps its name.
    char name[32] = "CardView_";
    const auto end = std::to_chars(name + 9, name + sizeof name, tile->uniqueId).ptr;
    if (go->name() != std::string_view(name, size_t(end - name)))
      go->SetName(std::string(name, end));
    if (!currentTileSet->Face(tile->index))
      engine::LogError("Tile set has no face " + std::to_string(tile->index));
    view->SetGreyColor(currentTileSet->greyColor);
    view->SetData(*tile, currentTileSet->Face(tile->index), currentTileSet->Base);
    go->transform()->SetLocalPosition(pos);
    // A continued level brings matched tiles back; undo shows them again.
    go->SetActive(!tile->isRemoved);
    cardViews[view->id] = view;
  }
  RefeshView(false);
}

engine::Vec3 GameViewManager::GetCardPos(const CardData& data, engine::Vec2 cardOffset,
                                         const std::vector<engine::Vec2>& layerOffset) {
  engine::Vec2 L;
  if (data.layer >= 0 && size_t(data.layer) < layerOffset.size()) {
    L = layerOffset[size_t(data.layer)];
  } else {
    // The asset must cover every layer; a tile beyond it still shows, on
    // the last layer's offset, so the level stays playable.
    engine::LogError("No layer offset for layer " + std::to_string(data.layer));
    if (!layerOffset.empty()) L = layerOffset.back();
  }
  const float closeUp = 0.5f * engine::math::Clamp01(float(data.position.x - minX) / 20.0f);
  return {float(data.position.x) / cardOffset.x + L.x - closeUp,
          L.y - float(data.position.y) / cardOffset.y,
          float(data.position.y) * -0.001f + float(data.layer) * -0.1f};
}

void GameViewManager::CleanMap() {
  DetachMovingEffect();
  StopBoardMotion();
  for (auto& [id, view] : cardViews) ReleaseView(view->gameObject());
  cardViews.clear();
}

void GameViewManager::ReleaseView(engine::GameObject* go) {
  Norvix::QEL::PoolManager* p = pool.get();
  if (!p || !p->DespawnItem(go)) {
    engine::Destroy(go);
    return;
  }
  // Still enabled (see MakeTileViewPool): out of sight until taken again or hidden.
  go->transform()->SetLocalPosition(kOffBoard);
  idleShown_ = true;
}

void GameViewManager::HideIdleViews() {
  Norvix::QEL::PoolManager* p = pool.get();
  Norvix::QEL::PoolManager::ZvkPrefabPool* copies = p ? p->pool.get() : nullptr;
  // A pool that has not made its copies yet is looked at again next frame.
  idleShown_ = copies && !copies->AreAllPrefabPoolsPrepared();
  if (!copies) return;
  const auto id = copies->GetPool(p->cardPrefab.name);
  if (!id) return;
  using Norvix::PrefabPool::Player::SpawnState;
  for (const auto& copy : copies->GetAllInstancePool(*id))
    if (engine::GameObject* go = copy.get();
        go && go->activeSelf() && copies->GetState(go) == SpawnState::Despawned)
      go->SetActive(false);
}

void GameViewManager::OnTilesetChanged() {
  if (cardViews.empty()) return;
  engine::Ref<GameViewManager> self(this);
  ResourceHelper::Instance()->LoadTileSet(
      PlayerServices::Instance()->CurrentTileSetId(), [self](std::shared_ptr<TileSet> set) {
        GameViewManager* m = self.get();
        if (!m || !set) return;
        m->currentTileSet = set = OneTextureTileSet(set);
        for (auto& [id, view] : m->cardViews)
          if (auto data = GameControl::Instance()->getCardData(id)) {
            view->UpdateView(set->Face(data->index), set->Base);
            view->SetGreyColor(set->greyColor);
          }
      });
}

void GameViewManager::OnCardChangeView(int cardId) {
  CardView* view = GetCardView(cardId);
  auto data = GameControl::Instance()->getCardData(cardId);
  if (!view || !data || !currentTileSet || currentTileSet->cards.empty()) return;
  data->index = (data->index + 1) % int(currentTileSet->cards.size());
  view->UpdateView(currentTileSet->Face(data->index), currentTileSet->Base);
}

float GameViewManager::getMid() {
  float largest = 0, smallest = 999;
  for (auto& [id, view] : cardViews) {
    auto data = GameControl::Instance()->getCardData(id);
    if (!data || data->isRemoved) continue;
    const float x = view->transform()->localPosition().x;
    largest = std::max(largest, x);
    smallest = std::min(smallest, x);
  }
  return (largest + smallest) / 2;
}

void GameViewManager::LoadTool() {
  GameControl::Instance()->LoadTool();
}

// Grey states and camera ------------------------------------------------------------------------

void GameViewManager::RefeshView(bool showAnim) {
  engine::Vec3 target;
  float H = 0;
  if (FitTarget(true, target, H)) FitCamera(target, H, showAnim);
  // The level starts once the board has slid in: the clock is started and
  // held until the first tap or hint.
  if (!showAnim)
    SortMap([] {
      GameControl::Instance()->NotifyCountDownTime();
      GameControl::Instance()->NotifyPause();
    });
}

bool GameViewManager::FitTarget(bool greyStates, engine::Vec3& target, float& H) {
  float minY = 999, maxY = -999, left = 999, right = -999;
  bool any = false;
  for (const auto& tile : GameControl::Instance()->GetListCard()) {
    if (tile->isRemoved) continue;
    CardView* view = GetCardView(tile->uniqueId);
    if (!view) continue;
    if (greyStates) view->setCanClick(tile->canClick);
    const engine::Vec3 lo = view->minPos->position(), hi = view->maxPos->position();
    minY = std::min(minY, lo.y);
    maxY = std::max(maxY, hi.y);
    left = std::min(left, lo.x);
    right = std::max(right, hi.x);
    any = true;
  }
  engine::Camera* c = camera();
  // An empty board has no box to fit: the camera stays where it is.
  if (!c || !any) return false;
  const engine::Vec3 camPos = c->transform()->position();
  const float cx = left + (right - left) / 2, cy = minY + (maxY - minY) / 2;
  targetBounds.center = {cx, cy, camPos.z};
  target = {cx, cy + marginY, camPos.z};
  if (hud_layout::Current() == hud_layout::Shape::Portrait) {
    targetBounds.size = {right - left + Margin.x, maxY - minY + Margin.y, 0};
    RecaculaSize();
  } else {
    targetBounds.size = {right - left + Margin.x, maxY - minY + Margin.x, 0};
    target = FitToBoardArea();
  }
  H = std::max(Size, MinCamSize);
  return true;
}

// A window that changes size (or shape) gets the board fitted again at once.
void GameViewManager::LateUpdate() {
  if (idleShown_) HideIdleViews();
  engine::Display* d = engine::Display::Get();
  if (!d) return;
  const std::pair<int, int> size{d->width(), d->height()};
  if (size == fittedSize_) return;
  const bool first = fittedSize_.first == 0;
  fittedSize_ = size;
  engine::Vec3 target;
  float H = 0;
  if (!first && FitTarget(false, target, H)) FitCamera(target, H, false);
}

void GameViewManager::RecaculaSize() {
  engine::Camera* c = camera();
  const float s = c ? c->aspect() : six16;
  const float w = targetBounds.size.x, h = targetBounds.size.y;
  const float b = h != 0 ? w / h : 0;
  if (s >= b) {
    isHeight = true;
    Size = h / 2;
  } else {
    isHeight = false;
    Size = (b / s) * h / 2;
  }
}

// A window wider than a phone's keeps the HUD beside or between its bars:
// the board's box fills the room they leave, and the camera moves so that
// the box sits in the middle of it.
engine::Vec3 GameViewManager::FitToBoardArea() {
  engine::Camera* c = camera();
  engine::Display* d = engine::Display::Get();
  const float s = c ? c->aspect() : six16;
  const engine::Vec2 pixels =
      d ? engine::Vec2{float(d->width()), float(d->height())} : engine::Vec2{1080, 1920};
  const engine::Vec2 canvas = hud_layout::CanvasSize(pixels);
  const engine::ui::Rect area = hud_layout::BoardArea(hud_layout::Current(), canvas);
  const float fw = area.width / canvas.x, fh = area.height / canvas.y;
  const float w = targetBounds.size.x, h = targetBounds.size.y;
  const float b = h != 0 ? w / h : 0;
  isHeight = s * fw / fh >= b;
  Size = isHeight ? h / (2 * fh) : w / (2 * s * fw);
  const float H = std::max(Size, MinCamSize);
  // The room's centre, from the screen's centre, in world units.
  const float dx = (area.center().x / canvas.x - 0.5f) * 2 * H * s;
  const float dy = (area.center().y / canvas.y - 0.5f) * 2 * H;
  const engine::Vec3 centre = targetBounds.center;
  return {centre.x - dx, centre.y - dy, centre.z};
}

void GameViewManager::FitCamera(engine::Vec3 target, float H, bool showAnim) {
  engine::Camera* c = camera();
  engine::Transform* t = c->transform();
  if (!showAnim) {
    // A new level: no camera move of the last board may go on.
    engine::Tween::Kill(TWEEN_CAM);
    c->SetOrthographicSize(H);
    t->SetPosition(target);
    return;
  }
  const float present = c->orthographicSize();
  const engine::Vec3 now = t->position();
  const bool worth = std::fabs(H - present) > 0.2f || engine::Vec3::Distance(now, target) > 0.2f;
  if (H <= present && (present <= 4.2f || !worth)) return;
  engine::Tween::Kill(TWEEN_CAM);
  engine::Ref<engine::Camera> ref(c);
  engine::Tween::To([ref] { return ref ? ref->orthographicSize() : 0.0f; },
                    [ref](float v) {
                      if (auto* cc = ref.get()) cc->SetOrthographicSize(v);
                    },
                    H, 2 * CameraStep(std::fabs(H - present)))
      .SetId(TWEEN_CAM)
      .SetTarget(c);
  const float moveTime = 2 * std::max(CameraStep(std::fabs(target.x - now.x)),
                                      CameraStep(std::fabs(target.y - now.y)));
  engine::Tween::Move(t, target, moveTime).SetId(TWEEN_CAM);
}

// Looking up and taps
// ------------------------------------------------------------------------------

CardView* GameViewManager::GetCardView(int id) const {
  auto it = cardViews.find(id);
  return it == cardViews.end() ? nullptr : it->second;
}

CardView* GameViewManager::CardViewAt(engine::Vec2 screen) const {
  engine::Camera* c = camera();
  if (!c) return nullptr;
  const engine::Vec2 world = c->ScreenToWorldPoint(screen).xy();
  for (engine::SpriteRenderer* r : engine::SpriteRenderer::HitTest(*c, screen)) {
    if (r->IsDestroyRequested()) continue;
    CardView* view = r->GetComponentInParent<CardView>();
    if (!view || GetCardView(view->id) != view) continue;
    // A tap on a tile's shadow belongs to the tile under the shadow.
    if (!view->BodyContains(world)) continue;
    // A matched tile on its way out is no longer part of the board.
    auto data = GameControl::Instance()->getCardData(view->id);
    if (data && data->isRemoved) continue;
    return view;
  }
  return nullptr;
}

void GameViewManager::OnWorldClick(engine::Vec2 screen) {
  if (CardView* view = CardViewAt(screen)) view->OnClick();
}

bool GameViewManager::TapTile(int id) {
  CardView* view = GetCardView(id);
  if (!view) return false;
  view->OnClick();
  return true;
}
