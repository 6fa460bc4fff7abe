#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Display.h"

namespace engine::ui {

void GridLayout::ApplyLayout() {
  GameObject* go = gameObject();
  Rect r = RectOf(go)->rect();
  int cols = columns;
  if (cols <= 0) cols = std::max(1, int((r.width - paddingLeft + spacing.x) / (cellSize.x + spacing.x)));
  float gridW = cols * cellSize.x + (cols - 1) * spacing.x;
  float x0 = centre ? -gridW / 2 : r.x + paddingLeft - (r.x + r.width / 2);
  int n = 0;
  for (int i = 0; i < go->childCount(); ++i) {
    GameObject* c = go->GetChild(i);
    if (!c->activeSelf()) continue;
    int col = n % cols, row = n / cols;
    ++n;
    // Children are anchored to the top centre of the grid.
    RectOf(c)->Place({0.5f, 1.0f},
                     {x0 + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                      -paddingTop - row * (cellSize.y + spacing.y) - cellSize.y / 2},
                     cellSize);
  }
}

namespace {
thread_local SafeArea::Insets tInsets;
}

void SafeArea::SetInsets(Insets insets) { tInsets = insets; }
SafeArea::Insets SafeArea::insets() { return tInsets; }

void SafeArea::ApplyLayout() {
  Display* d = Display::Get();
  float w = d ? float(d->width()) : 1080, h = d ? float(d->height()) : 1920;
  RectTransform* rt = RectOf(gameObject());
  rt->SetAnchors({tInsets.left / w, tInsets.bottom / h}, {1 - tInsets.right / w, 1 - tInsets.top / h});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({0, 0});
}

}  // namespace engine::ui
