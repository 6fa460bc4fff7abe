#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Display.h"

namespace engine {
namespace {
thread_local std::vector<Camera*> tCameras;
}

Camera* Camera::main() {
  for (Camera* c : tCameras)
    if (c->gameObject()->name() == "Main Camera") return c;
  return tCameras.empty() ? nullptr : tCameras.front();
}

const std::vector<Camera*>& Camera::allCameras() { return tCameras; }

void Camera::OnEnable() { tCameras.push_back(this); }
void Camera::OnDisable() { std::erase(tCameras, this); }

float Camera::aspect() const {
  Display* d = Display::Get();
  return d ? d->aspect() : 9.0f / 16.0f;
}

float Camera::pixelsPerUnit() const {
  Display* d = Display::Get();
  float h = d ? float(d->height()) : 1920.0f;
  return orthographicSize_ > 0 ? h / (2 * orthographicSize_) : 1.0f;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Display* d = Display::Get();
  float w = d ? float(d->width()) : 1080.0f, h = d ? float(d->height()) : 1920.0f;
  Vec3 c = const_cast<Camera*>(this)->transform()->position();
  float ppu = pixelsPerUnit();
  return {w / 2 + (world.x - c.x) * ppu, h / 2 - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Display* d = Display::Get();
  float w = d ? float(d->width()) : 1080.0f, h = d ? float(d->height()) : 1920.0f;
  Vec3 c = const_cast<Camera*>(this)->transform()->position();
  float ppu = pixelsPerUnit();
  return {c.x + (screen.x - w / 2) / ppu, c.y - (screen.y - h / 2) / ppu, c.z};
}

}  // namespace engine
