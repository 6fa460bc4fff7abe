#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"

namespace engine {
namespace {
thread_local std::vector<std::string> tLayers = {"Default", "TileMoving"};
thread_local std::vector<SpriteRenderer*> tRenderers;
thread_local uint64_t tSeq = 0;

struct DrawKey {
  int layer, order;
  float z;
  uint64_t seq;
};
}  // namespace

// Sorting layers

int SortingLayer::Register(const std::string& name) {
  auto it = std::find(tLayers.begin(), tLayers.end(), name);
  if (it != tLayers.end()) return int(it - tLayers.begin());
  tLayers.push_back(name);
  return int(tLayers.size()) - 1;
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  auto it = std::find(tLayers.begin(), tLayers.end(), name);
  return it == tLayers.end() ? 0 : int(it - tLayers.begin());
}

bool SortingLayer::Exists(const std::string& name) {
  return std::find(tLayers.begin(), tLayers.end(), name) != tLayers.end();
}

std::vector<std::string> SortingLayer::layers() { return tLayers; }

// Renderers

void SpriteRenderer::SetSortingLayerName(const std::string& name) {
  layerName_ = name;
  if (!SortingLayer::Exists(name)) LogWarning("SpriteRenderer: unknown sorting layer " + name);
  layerValue_ = SortingLayer::GetLayerValueFromName(name);
}

void SpriteRenderer::OnEnable() {
  seq_ = ++tSeq;
  slot_ = tRenderers.size();
  tRenderers.push_back(this);
}

// Drawing sorts by seq_, so the list's order is free: the last renderer
// takes the leaving one's slot (a board of 700 sprites hidden at once would
// otherwise shift the list 700 times).
void SpriteRenderer::OnDisable() {
  if (slot_ >= tRenderers.size() || tRenderers[slot_] != this) return;
  SpriteRenderer* last = tRenderers.back();
  tRenderers[slot_] = last;
  last->slot_ = slot_;
  tRenderers.pop_back();
}

const std::vector<SpriteRenderer*>& SpriteRenderer::allRenderers() { return tRenderers; }

std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
  std::array<Vec3, 4> out{};
  if (!sprite_) return out;
  Vec2 s = sprite_->size(), pv = sprite_->pivot();
  float x0 = -pv.x * s.x, x1 = (1 - pv.x) * s.x, y0 = -pv.y * s.y, y1 = (1 - pv.y) * s.y;
  if (flipX_) std::swap(x0, x1);
  if (flipY_) std::swap(y0, y1);
  const Transform* t = transform();
  out[0] = t->TransformPoint({x0, y1, 0});
  out[1] = t->TransformPoint({x1, y1, 0});
  out[2] = t->TransformPoint({x1, y0, 0});
  out[3] = t->TransformPoint({x0, y0, 0});
  return out;
}

bool SpriteRenderer::ContainsWorldPoint(Vec2 p) const {
  if (!sprite_) return false;
  auto c = WorldCorners();
  // Inside a convex quad: same side of every edge.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = c[i].xy(), b = c[(i + 1) % 4].xy();
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

std::vector<SpriteRenderer*> RenderersInDrawOrder() {
  std::vector<std::pair<DrawKey, SpriteRenderer*>> items;
  items.reserve(tRenderers.size());
  for (SpriteRenderer* r : tRenderers) {
    if (!r->sprite()) continue;
    items.push_back({DrawKey{r->sortingLayerValue(), r->sortingOrder(), r->transform()->position().z, r->seq_}, r});
  }
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    const DrawKey &ka = a.first, &kb = b.first;
    if (ka.layer != kb.layer) return ka.layer < kb.layer;
    if (ka.order != kb.order) return ka.order < kb.order;
    if (ka.z != kb.z) return ka.z > kb.z;  // farther first
    return ka.seq < kb.seq;
  });
  std::vector<SpriteRenderer*> out;
  out.reserve(items.size());
  for (auto& i : items) out.push_back(i.second);
  return out;
}

std::vector<SpriteRenderer*> SpriteRenderer::HitTest(const Camera& camera, Vec2 screen) {
  Vec2 w = camera.ScreenToWorldPoint(screen).xy();
  std::vector<SpriteRenderer*> out;
  for (SpriteRenderer* r : RenderersInDrawOrder())
    if (r->ContainsWorldPoint(w)) out.push_back(r);
  std::reverse(out.begin(), out.end());
  return out;
}

void DrawWorld(Display& d) {
  std::vector<Camera*> cams = Camera::allCameras();
  if (cams.empty()) return;
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  std::vector<SpriteRenderer*> order = RenderersInDrawOrder();
  for (Camera* cam : cams) {
    if (cam->clearBackground()) draw::FillRect(d, 0, 0, float(d.width()), float(d.height()), cam->backgroundColor());
    for (SpriteRenderer* r : order) {
      const auto& s = r->sprite();
      Color tint = r->color();
      if (tint.a <= 0) continue;
      auto c = r->WorldCorners();
      draw::Quad q;
      for (int i = 0; i < 4; ++i) q.p[i] = cam->WorldToScreenPoint(c[i]);
      if (!draw::OnScreen(d, q)) continue;
      // Only the part that is not clear: a tile face is mostly margin.
      draw::SpriteQuad(d, *s, q, tint);
    }
  }
}

}  // namespace engine
