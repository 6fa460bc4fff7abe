// The editor's board on screen: one tile view per slot view of the editor,
// placed, skinned and drawn exactly as the game draws its board, tinted as
// the editor says (free, blocked, unsupported, faint on other layers), and
// the clicks on the board turned into the editor's grid and slot clicks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/board/IntPoint.h"
#include "game/view/GameViewAsset.h"
#include "game/view/TileSet.h"

class ToolControl;
struct ToolCardView;

// A rectangle of the display in pixels, origin top-left.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(engine::Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

class EditorBoard : public engine::Component {
 public:
  // Scene units of this board per camera unit of the editor's zoom
  // slider, which was made for tiles a third of ours.
  static constexpr float kZoomUnits = 2.6f;

  engine::Ref<ToolControl> tool;
  engine::Ref<engine::Camera> cam;
  GameViewAsset asset = GameViewAsset::Default();
  engine::GameObject* cardParent = nullptr;
  // The rectangle of the display (pixels) the board is shown in; the
  // panels take the rest.
  std::function<PixelRect()> boardRect;

  // Geometry: the centre of a tile whose slot is `cell`, and back.
  engine::Vec2 CellToWorld(Vector3Int cell) const;
  engine::Vec2 CellToScreen(Vector3Int cell) const;
  Vector2Int ScreenToCell(engine::Vec2 screen, int layer) const;
  float PixelsPerUnit() const;  // display pixels per scene unit
  // The layer a click on the grid lands on: the edited one, 0 when all show.
  int ClickLayer() const;
  // The slot view on top at a display point that takes clicks, if any.
  const ToolCardView* ViewAt(engine::Vec2 screen) const;

  // Draws with `set` from now on, whatever tile set the content packs
  // deliver later (the level-picture build has no packs yet).
  void UseTileSet(std::shared_ptr<TileSet> set);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Rebuild();
  void Frame();

  std::shared_ptr<TileSet> tileSet_;
  bool tileSetFixed_ = false;  // UseTileSet chose it
  int builtVersion_ = -1;
  bool armed_ = false;     // the pointer has been up since the board came
  bool dragging_ = false;  // the press began on the board
  Vector2Int lastCell_;    // where the drag last added a tile
  std::vector<engine::GameObject*> views_;
};
