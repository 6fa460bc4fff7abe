// Module: scene objects
//
// A GameObject is a named node of a scene: an active flag, a parent and
// children, a Transform, and components. Objects are owned by their parent
// (or, for root objects, by their scene); hold Ref<GameObject> where a
// pointer may outlive the object.
//
//   auto* go = engine::GameObject::Create("Board", parent);  // parent may be null
//   auto* view = go->AddComponent<CardView>();
//   go->SetActive(false);
//
// An object is active in the hierarchy when it and every ancestor are
// active. Created outside a template or scene builder, an object is live at
// once: AddComponent runs Awake and OnEnable before it returns. Inside a
// builder (Instantiate, scene loading) the wake-up waits until the whole tree
// is built.
//
// Threads: objects belong to the calling thread's world.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // A new object, child of `parent`, or a root of the active scene (of the
  // scene being built, inside a scene builder).
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene scene() const;

  // Activation
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Hierarchy
  GameObject* parent() const { return parent_; }
  // Moves this object under `parent` (null: a root of its scene). With
  // worldPositionStays the world position, rotation and scale are kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  GameObject* GetChild(int index) const;
  GameObject* Find(const std::string& path) const;  // "a/b" among descendants
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  GameObject* root();
  bool IsChildOf(const GameObject* ancestor) const;  // true for itself too

  // Components
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // First active object with this name in the loaded scenes, or null.
  static GameObject* FindByName(const std::string& name);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(std::string name);

  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  Transform transform_;
  bool activeSelf_ = true;
  bool building_ = false;  // made inside a builder that has not finished
  bool destroying_ = false;
  int sceneHandle_ = 0;  // the scene of a root object (children follow their root)
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Component helpers that need GameObject
template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
