// Module: engine objects and safe references
//
// Object is the base of scene objects (GameObject) and components. Every
// object carries a life token; Ref<T> holds one and reads null once the
// object is destroyed, the way an engine object reference does. Keep a
// Ref<T> (not a raw pointer) wherever a pointer may outlive its object:
// event bindings, tween targets, remembered singletons, timed tasks.
//
// Destroy() is deferred to the end of the current frame: the object keeps
// working until then. DestroyImmediate() is for tools and tests, never from
// inside the object's own callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and the references to it; `object` is cleared
// when the object is destroyed.
struct ObjectLife {
  Object* object = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& name() const = 0;
  int64_t GetInstanceID() const { return instanceId_; }

  // False from the moment the object is really destroyed (end of frame).
  bool IsAlive() const { return life_->object != nullptr; }
  // True once Destroy() has been asked for, before the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<detail::ObjectLife>& life() const { return life_; }

 protected:
  Object();

 private:
  friend class World;
  friend class GameObject;
  friend class Component;
  std::shared_ptr<detail::ObjectLife> life_;
  int64_t instanceId_;
  bool destroyRequested_ = false;
};

// A reference that reads null once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) life_ = static_cast<const Object*>(object)->life();
  }

  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // Same object (both null counts as the same).
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::ObjectLife> life_;
};

// Lifetime
void Destroy(Object* object);           // at the end of this frame
void DestroyImmediate(Object* object);  // now (tools and tests only)

}  // namespace engine
