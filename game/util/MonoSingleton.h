// MonoSingleton<T>: base of a scene component of which one instance is
// wanted. T::Instance() answers it:
// 1. the remembered instance, if it is still alive;
// 2. otherwise the loaded scenes are searched for components of type T and
//    the first found is remembered; more than one logs an error;
// 3. none found: an object "[Singleton] " + T's class name is made, kept
//    across scene loads, given a T, and remembered.
// T's class name is engine::TypeName<T>(): the C++ class name without its
// namespaces ("GameModel" for Norvix::QEL::GameModel).
//
// The remembered instance belongs to the calling thread's world; a
// destroyed instance is forgotten and found or made again on the next call.
//
//   class GameConfig : public MonoSingleton<GameConfig> { ... };
//   GameConfig::Instance()->Init(text);
#pragma once

#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace singleton_detail {
// The lock shared by every use of the pattern (recursive: a singleton's
// Awake may ask for another singleton).
std::recursive_mutex& SharedLock();

template <class T>
struct Remembered : engine::WorldService {
  engine::Ref<T> instance;
};
}  // namespace singleton_detail

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    // The remembered instance belongs to this thread's world, so the common
    // answer needs no lock; worlds on other threads (batch tools) would
    // otherwise pass one lock between them several times a level.
    auto& remembered = engine::World::Current().Service<singleton_detail::Remembered<T>>().instance;
    if (T* t = remembered.get()) return t;
    std::lock_guard lock(singleton_detail::SharedLock());

    const std::vector<T*> found = engine::FindObjectsOfType<T>();
    if (!found.empty()) remembered = found.front();
    if (found.size() > 1) {
      engine::LogError(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
          "Reopening the scene might fix it.");
      return remembered.get();
    }
    if (found.empty()) {
      engine::GameObject* go = engine::GameObject::Create("[Singleton] " + engine::TypeName<T>());
      T* made = go->AddComponent<T>();
      remembered = made;
      engine::DontDestroyOnLoad(go);
      engine::Log("[Singleton] An instance of " + engine::TypeName<T>() +
                  " is needed in the scene, so '" + go->name() +
                  "' was created with DontDestroyOnLoad.");
    } else {
      engine::Log("[Singleton] Using instance already created: " + remembered->gameObject()->name());
    }
    return remembered.get();
  }

 protected:
  MonoSingleton() = default;
};
