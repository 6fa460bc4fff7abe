// Module: transforms
//
// Position, rotation and scale of a scene object, relative to its parent
// (local) and to the world. The game is 2-D: rotation is one angle about the
// axis facing the viewer (z, degrees); positions keep a z for drawing depth.
// World values are computed from the parent chain and cached until
// something above changes.
//
// A Transform belongs to its GameObject (gameObject()->transform()); the
// hierarchy itself lives on GameObject, with forwarders here for code that
// walks transforms.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Local values (relative to the parent)
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  // Unity-style euler view; only z is used.
  Vec3 localEulerAngles() const { return {0, 0, localRotation_}; }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(e.z); }

  // World values
  Vec3 position() const;
  void SetPosition(Vec3 p);
  float rotation() const;  // degrees about z
  void SetRotation(float degrees);
  Vec3 eulerAngles() const { return {0, 0, rotation()}; }
  void SetEulerAngles(Vec3 e) { SetRotation(e.z); }
  Vec3 lossyScale() const;

  // Conversions between this transform's space and the world
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Hierarchy (forwarders to GameObject)
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& path) const;  // "a/b/c" below this one
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();

 private:
  friend class GameObject;
  // 2-D affine map to world space: world = M * local + t, z kept apart.
  struct WorldMatrix {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a,b) and (c,d)
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;
    float rotation = 0;
  };
  const WorldMatrix& World() const;
  void MarkDirty();  // this transform and everything below it

  GameObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable WorldMatrix world_{};
  mutable bool dirty_ = true;
};

}  // namespace engine
