#include "game/tools/editor/EditorBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "game/content/ResourceHelper.h"
#include "game/progress/GameController.h"
#include "game/progress/PlayerServices.h"
#include "game/tools/editor/ToolControl.h"
#include "game/view/CardView.h"
#include "game/view/GameViewManager.h"

namespace {

// Half the size of a tile's top surface in scene units (see GameViewAsset).
constexpr float kHalfW = 0.5f, kHalfH = 0.5f * 150.0f / 118.0f;

engine::Vec2 ScreenSize() {
  engine::Display* d = engine::Display::Get();
  return d ? engine::Vec2{float(d->width()), float(d->height())} : engine::Vec2{1080, 1920};
}

}  // namespace

void EditorBoard::Awake() {
  if (!asset.cardView) asset.cardView = MakeCardView;
  // Without the content packs only the built-in tile set is sure to exist.
  Norvix::QEL::GameController::Instance()->RequestCheckAssetBundleDownloadSuccess([](bool ready) {
    if (!ready) PlayerServices::Instance()->CurrentTileSetId(ResourceHelper::kFallbackTileSet);
  });
  engine::Ref<EditorBoard> self(this);
  ResourceHelper::Instance()->LoadTileSet(PlayerServices::Instance()->CurrentTileSetId(),
                                          [self](std::shared_ptr<TileSet> set) {
                                            EditorBoard* b = self.get();
                                            if (b && !b->tileSetFixed_) {
                                              b->tileSet_ = std::move(set);
                                              b->builtVersion_ = -1;
                                            }
                                          });
}

void EditorBoard::UseTileSet(std::shared_ptr<TileSet> set) {
  if (!set) return;
  tileSet_ = std::move(set);
  tileSetFixed_ = true;
  builtVersion_ = -1;
}

// Geometry ----------------------------------------------------------------------------

engine::Vec2 EditorBoard::CellToWorld(Vector3Int cell) const {
  // The board view narrows the columns at its left edge; the editor's
  // grid must stay even, so every column is placed as a right-hand one.
  const int keep = GameViewManager::minX;
  GameViewManager::minX = -1000;
  CardData data;
  data.position = {cell.x, cell.y};
  data.layer = cell.z;
  const engine::Vec3 p = GameViewManager::GetCardPos(data, asset.offset, asset.layerOffset);
  GameViewManager::minX = keep;
  return {p.x, p.y};
}

float EditorBoard::PixelsPerUnit() const {
  const engine::Camera* c = cam.get();
  const float half = c ? std::max(c->orthographicSize(), 0.01f) : 5.0f;
  return ScreenSize().y / (2 * half);
}

engine::Vec2 EditorBoard::CellToScreen(Vector3Int cell) const {
  const engine::Vec2 w = CellToWorld(cell);
  const engine::Camera* c = cam.get();
  return c ? c->WorldToScreenPoint({w.x, w.y, 0}) : engine::Vec2{};
}

Vector2Int EditorBoard::ScreenToCell(engine::Vec2 screen, int layer) const {
  const engine::Camera* c = cam.get();
  if (!c) return {-1, -1};
  const engine::Vec3 w = c->ScreenToWorldPoint(screen);
  // Cells are a half tile apart each way (the asset's divisors); the
  // nearest cell centre wins.
  const engine::Vec2 origin = CellToWorld({0, 0, layer});
  return {int(std::lround((w.x - origin.x) * asset.offset.x)),
          int(std::lround((origin.y - w.y) * asset.offset.y))};
}

int EditorBoard::ClickLayer() const {
  const ToolControl* t = tool.get();
  return !t || t->currentLayer == ToolControl::MAX_LAYER ? 0 : t->currentLayer;
}

const ToolCardView* EditorBoard::ViewAt(engine::Vec2 screen) const {
  const ToolControl* t = tool.get();
  const engine::Camera* c = cam.get();
  if (!t || !c) return nullptr;
  const engine::Vec3 w = c->ScreenToWorldPoint(screen);
  const ToolCardView* best = nullptr;
  for (const auto& [key, v] : t->cardViews) {
    if (!v.colliderOn()) continue;
    const engine::Vec2 p = CellToWorld(v.pos);
    if (std::abs(w.x - p.x) > kHalfW || std::abs(w.y - p.y) > kHalfH) continue;
    // Drawn last is on top: higher layers, then further right and lower.
    if (!best ||
        std::tie(v.pos.z, v.pos.x, v.pos.y) > std::tie(best->pos.z, best->pos.x, best->pos.y))
      best = &v;
  }
  return best;
}

// Clicks ------------------------------------------------------------------------------

void EditorBoard::Update() {
  ToolControl* t = tool.get();
  const bool down = engine::Input::GetMouseButtonDown(0);
  const bool held = engine::Input::GetMouseButton(0) || down;
  if (!held) {
    armed_ = true;
    dragging_ = false;
  }
  if (!t || !armed_ || t->toolMessage.shown || !held) return;
  const engine::Vec2 p = engine::Input::mousePosition();
  if (down) dragging_ = !boardRect || boardRect().Contains(p);
  if (!dragging_ || (boardRect && !boardRect().Contains(p))) return;
  const Vector2Int cell = ScreenToCell(p, ClickLayer());
  if (!down) {
    // A drag paints: a tile wherever it has moved a whole tile from the
    // last one, and in remove mode every slot it passes over.
    const bool moved = std::abs(cell.x - lastCell_.x) >= 2 || std::abs(cell.y - lastCell_.y) >= 2;
    const ToolCardView* v = ViewAt(p);
    if (t->isDelete && v) {
      t->OnCardViewClick(v->pos);
    } else if (t->isAdding && !t->isDelete && moved && !v) {
      lastCell_ = cell;
      t->OnClickGrid(cell);
    }
    return;
  }
  lastCell_ = cell;
  if (const ToolCardView* v = ViewAt(p)) {
    const Vector3Int pos = v->pos;
    t->OnCardViewClick(pos);
    if (t->isDelete) return;
  }
  // A slot view takes the click only in remove mode; otherwise the grid
  // cell under it does, as a cell under a faint view would.
  if (t->isAdding) t->OnClickGrid(cell);
}

// Views -------------------------------------------------------------------------------

void EditorBoard::LateUpdate() {
  ToolControl* t = tool.get();
  if (t && tileSet_ && builtVersion_ != t->viewVersion) Rebuild();
  Frame();
}

void EditorBoard::Rebuild() {
  ToolControl* t = tool.get();
  builtVersion_ = t->viewVersion;
  for (engine::GameObject* go : views_) engine::Destroy(go);
  views_.clear();
  for (const auto& [key, v] : t->cardViews) {
    engine::GameObject* go = engine::Instantiate(asset.cardView, cardParent);
    CardView* view = go ? go->GetComponent<CardView>() : nullptr;
    if (!view) {
      if (go) engine::Destroy(go);
      continue;
    }
    CardData data;
    data.uniqueId = key;
    data.position = {v.pos.x, v.pos.y};
    data.layer = v.pos.z;
    data.canClick = v.canClick;
    if (t->broad && size_t(v.index) < t->broad->listCard.size())
      data.index = t->broad->listCard[size_t(v.index)]->index;
    go->SetName("map_" + std::to_string(v.pos.x) + "_" + std::to_string(v.pos.y) + "_" +
                std::to_string(v.pos.z));
    view->SetData(data, tileSet_->Face(data.index), tileSet_->Base);
    const engine::Vec2 p = CellToWorld(v.pos);
    go->transform()->SetLocalPosition(
        {p.x, p.y, float(v.pos.y) * -0.001f + float(v.pos.z) * -0.1f});
    if (view->baseView) view->baseView->SetColor(v.color);
    // Without a board the slots have no faces yet: show blank bodies.
    if (view->view) view->view->SetColor(t->broad ? v.color : engine::Color{1, 1, 1, 0});
    go->SetActive(!v.removed);
    views_.push_back(go);
  }
}

// The camera follows the layout's centre into the middle of the board's
// rectangle; the zoom slider sets its size.
void EditorBoard::Frame() {
  ToolControl* t = tool.get();
  engine::Camera* c = cam.get();
  if (!t || !c) return;
  const engine::Vec2 screen = ScreenSize();
  const PixelRect r = boardRect ? boardRect() : PixelRect{0, 0, screen.x, screen.y};
  const float ppu = PixelsPerUnit();
  // limitArea is in half-tile units around tile corners: its centre is a
  // tile centre one unit up and left.
  const engine::Vec2 centre = t->cardViews.empty()
                                  ? CellToWorld({15, 12, 0})
                                  : CellToWorld({int(std::lround(t->limitArea.x - 1)),
                                                 int(std::lround(t->limitArea.y - 1)), 0});
  const float dx = (r.x + 0.5f * r.w - 0.5f * screen.x) / ppu;
  const float dy = (r.y + 0.5f * r.h - 0.5f * screen.y) / ppu;
  c->transform()->SetPosition({centre.x - dx, centre.y + dy, -10});
}
