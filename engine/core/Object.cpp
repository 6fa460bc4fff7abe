#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

Object::Object()
    : life_(std::make_shared<detail::ObjectLife>()),
      instanceId_(World::Current().NextInstanceId()) {
  life_->object = this;
}

Object::~Object() {
  life_->object = nullptr;
}

void Destroy(Object* object) {
  if (object) World::Current().RequestDestroy(object);
}

void DestroyImmediate(Object* object) {
  if (object) World::Current().DestroyNow(object);
}

}  // namespace engine
