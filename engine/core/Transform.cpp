#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::MarkDirty() {
  // A clean transform has a clean parent, so a dirty one has dirty children.
  if (dirty_) return;
  dirty_ = true;
  for (auto& ch : owner_->children_) ch->transform_.MarkDirty();
}

const Transform::WorldMatrix& Transform::World() const {
  if (!dirty_) return world_;
  const float r = localRotation_ * math::kDeg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  WorldMatrix l;
  l.a = cs * localScale_.x;
  l.b = sn * localScale_.x;
  l.c = -sn * localScale_.y;
  l.d = cs * localScale_.y;
  l.tx = localPosition_.x;
  l.ty = localPosition_.y;
  l.sz = localScale_.z;
  l.tz = localPosition_.z;
  l.rotation = localRotation_;
  if (GameObject* p = owner_->parent()) {
    const WorldMatrix& m = p->transform_.World();
    world_.a = m.a * l.a + m.c * l.b;
    world_.b = m.b * l.a + m.d * l.b;
    world_.c = m.a * l.c + m.c * l.d;
    world_.d = m.b * l.c + m.d * l.d;
    world_.tx = m.a * l.tx + m.c * l.ty + m.tx;
    world_.ty = m.b * l.tx + m.d * l.ty + m.ty;
    world_.sz = m.sz * l.sz;
    world_.tz = m.tz + m.sz * l.tz;
    world_.rotation = m.rotation + l.rotation;
  } else {
    world_ = l;
  }
  dirty_ = false;
  return world_;
}

Vec3 Transform::position() const {
  const WorldMatrix& m = World();
  return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 p) {
  if (GameObject* parent = owner_->parent())
    SetLocalPosition(parent->transform_.InverseTransformPoint(p));
  else
    SetLocalPosition(p);
}

float Transform::rotation() const {
  return World().rotation;
}

void Transform::SetRotation(float degrees) {
  GameObject* parent = owner_->parent();
  SetLocalRotation(parent ? degrees - parent->transform_.rotation() : degrees);
}

Vec3 Transform::lossyScale() const {
  const WorldMatrix& m = World();
  const float det = m.a * m.d - m.b * m.c;
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  const float sy = std::sqrt(m.c * m.c + m.d * m.d);
  return {det < 0 ? -sx : sx, sy, m.sz};
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  const WorldMatrix& m = World();
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, m.tz + m.sz * p.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 w) const {
  const WorldMatrix& m = World();
  const float det = m.a * m.d - m.b * m.c;
  if (det == 0 || m.sz == 0) return {};
  const float dx = w.x - m.tx, dy = w.y - m.ty;
  return {(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det, (w.z - m.tz) / m.sz};
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
  return owner_->childCount();
}

Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_->GetChild(index);
  return c ? c->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
  GameObject* c = owner_->Find(path);
  return c ? c->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
  return owner_->GetSiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
  owner_->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() {
  owner_->SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
  owner_->SetSiblingIndex(1 << 30);
}

}  // namespace engine
