#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
  return owner_ ? owner_->transform() : nullptr;
}

const std::string& Component::name() const {
  static const std::string none;
  return owner_ ? owner_->name() : none;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (owner_ && !destroyed_) World::Current().SyncComponent(this);
}

TaskHandle Component::StartTask(Task task) {
  if (!owner_ || destroyed_ || removing_ || !owner_->activeInHierarchy()) {
    LogError("Task couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return World::Current().StartTask(std::move(task), this);
}

void Component::StopTask(TaskHandle& handle) {
  handle.Stop();
  handle.reset();
}

void Component::StopAllTasks() {
  World::Current().StopTasksOf(this);
}

}  // namespace engine
