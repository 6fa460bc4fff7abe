#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  // Children first, then components, while this object still exists.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  World& w = World::Current();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  if (w.building()) {
    go->building_ = true;
    w.built_.push_back(go);
  }
  if (parent && parent->IsAlive()) {
    go->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    w.AdoptRoot(std::move(owned));
  }
  return go;
}

Scene GameObject::scene() const {
  const GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return Scene(r->sceneHandle_);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  World::Current().SyncTree(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || destroying_) return;
  if (parent && parent->IsChildOf(this)) {
    LogError("SetParent: '" + name_ + "' cannot become a child of its own descendant '" +
             parent->name_ + "'");
    return;
  }
  const Vec3 worldPos = transform_.position();
  const float worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  const int sceneHandle = root()->sceneHandle_;

  World& w = World::Current();
  auto owned = w.Detach(this);
  w.Reattach(std::move(owned), parent, sceneHandle);
  transform_.MarkDirty();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1, 1, 1);
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale(
        {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  w.SyncTree(this);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)].get();
}

GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t end = path.find('/', start);
    const std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const GameObject* next = nullptr;
    for (auto& ch : at->children_)
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    at = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

int GameObject::GetSiblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return int(i);
    return 0;
  }
  auto roots = scene().GetRootGameObjects();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i] == this) return int(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (auto* s = World::Current().FindScene(sceneHandle_)) {
    list = &s->roots;
  }
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
  if (it == list->end()) return;
  auto owned = std::move(*it);
  list->erase(it);
  index = std::clamp(index, 0, int(list->size()));
  list->insert(list->begin() + index, std::move(owned));
}

GameObject* GameObject::root() {
  GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g == ancestor) return true;
  return false;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (!destroying_) World::Current().SyncComponent(raw);
}

GameObject* GameObject::FindByName(const std::string& name) {
  for (GameObject* root : World::Current().AllRoots()) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!g->activeSelf_) continue;
      if (g->name_ == name) return g;
      for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
        stack.push_back(it->get());
    }
  }
  return nullptr;
}

}  // namespace engine
