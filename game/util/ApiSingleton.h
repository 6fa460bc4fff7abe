// ApiSingleton<T>: base of a plain object of which one instance is wanted
// (GameControl, GameController, PlayerServices). T::Instance() makes it with
// T's parameterless constructor on first use and keeps it for the life of
// the calling thread's world (an App, or the thread's implicit world), so
// two worlds on two threads have two instances and a new App starts fresh.
//
//   class GameControl : public ApiSingleton<GameControl> { ... };
//   GameControl::Instance()->NotifyLoadMap(id);
#pragma once

#include <memory>

#include "engine/core/World.h"

template <class T>
class ApiSingleton {
 public:
  static T* Instance() {
    auto& slot = engine::World::Current().Service<Slot>();
    if (!slot.instance) slot.instance.reset(new T());
    return slot.instance.get();
  }

 protected:
  ApiSingleton() = default;
  ~ApiSingleton() = default;

 private:
  struct Slot : engine::WorldService {
    std::unique_ptr<T> instance;
  };
};
