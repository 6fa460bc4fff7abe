// Module: components
//
// A Component is a piece of behaviour attached to a GameObject. Override
// the lifecycle methods you need; the world calls them in this order:
//
//   Awake       once, when the object is first active in the hierarchy
//               (for objects built by a template or a scene builder: after
//               the whole tree is built, so fields set by the builder are
//               visible)
//   OnEnable    each time the component becomes enabled and active
//   Start       once, before its first Update (at the start of the next
//               Update phase)
//   Update      every frame, components in the order they were enabled
//   LateUpdate  every frame, after every Update
//   OnDisable   when it stops being enabled and active (deactivation,
//               SetEnabled(false), destruction)
//   OnDestroy   once, when it is really destroyed (end of frame), if it
//               was ever awake
// Plus OnApplicationPause(paused) and OnApplicationQuit() from the App.
//
// Deactivating an object (or an ancestor) disables its components and stops
// their timed tasks; SetEnabled(false) disables one component but leaves its
// tasks running. See Task.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const override;  // the object's name

  // Enabling
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return onEnabled_; }

  // Siblings and relatives (see GameObject)
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Timed tasks
  TaskHandle StartTask(Task task);  // runs it now up to its first co_await
  void StopTask(TaskHandle& handle);
  void StopAllTasks();

 protected:
  Component() = default;

  // Lifecycle (see the order above)
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  friend class TaskScheduler;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;     // Awake has run
  bool onEnabled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;    // Start has run
  bool startQueued_ = false;
  bool destroyed_ = false;  // OnDestroy has run (or it is gone without one)
  bool removing_ = false;   // being destroyed on its own
  int behaviourSlot_ = -1;  // index in the world's update list
  std::vector<std::weak_ptr<detail::TaskState>> tasks_;
};

}  // namespace engine

#include "engine/core/GameObject.h"
