#include "engine/core/Scene.h"

#include <map>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Builders are code shared by every world; registration is process-wide.
std::mutex g_registryMutex;
std::map<std::string, SceneBuilder>& Registry() {
  static std::map<std::string, SceneBuilder> r;
  return r;
}

bool FindBuilder(const std::string& name, SceneBuilder& out) {
  std::lock_guard lock(g_registryMutex);
  auto it = Registry().find(name);
  if (it == Registry().end()) return false;
  out = it->second;
  return true;
}

const std::string kNoName;

}  // namespace

// Scene handle -----------------------------------------------------------------

bool Scene::IsValid() const {
  auto* s = World::Current().FindScene(handle_);
  return s && !s->unloaded;
}

bool Scene::isLoaded() const {
  auto* s = World::Current().FindScene(handle_);
  return s && s->loaded && !s->unloaded;
}

const std::string& Scene::name() const {
  auto* s = World::Current().FindScene(handle_);
  return s ? s->name : kNoName;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (auto* s = World::Current().FindScene(handle_))
    for (auto& r : s->roots) out.push_back(r.get());
  return out;
}

int Scene::rootCount() const {
  auto* s = World::Current().FindScene(handle_);
  return s ? int(s->roots.size()) : 0;
}

// Registry and loading ---------------------------------------------------------

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
  std::lock_guard lock(g_registryMutex);
  Registry()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
  std::lock_guard lock(g_registryMutex);
  return Registry().count(name) > 0;
}

std::vector<std::string> SceneManager::RegisteredScenes() {
  std::lock_guard lock(g_registryMutex);
  std::vector<std::string> out;
  for (auto& [name, _] : Registry()) out.push_back(name);
  return out;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!HasScene(name)) {
    LogError("Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
    return false;
  }
  World::Current().QueueSceneOp({World::SceneOp::Kind::Load, name, mode, nullptr, 0, 0});
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  if (!HasScene(name)) {
    LogError("Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  World::Current().QueueSceneOp({World::SceneOp::Kind::LoadAsync, name, mode, op, 0, 0});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto* s = World::Current().FindSceneByName(name);
  if (!s) {
    LogError("Scene '" + name + "' couldn't be unloaded: it is not loaded");
    return nullptr;
  }
  return UnloadSceneAsync(Scene(s->handle));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  if (!scene.IsValid() || scene.handle() == World::Current().DontDestroyScene().handle) {
    LogError("Scene couldn't be unloaded: it is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = scene;
  World::Current().QueueSceneOp({World::SceneOp::Kind::UnloadAsync, scene.name(),
                                 LoadSceneMode::Single, op, scene.handle(), 0});
  return op;
}

int SceneManager::sceneCount() {
  return int(World::Current().LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
  auto loaded = World::Current().LoadedScenes();
  if (index < 0 || index >= int(loaded.size())) return Scene();
  return Scene(loaded[size_t(index)]->handle);
}

Scene SceneManager::GetSceneByName(const std::string& name) {
  auto* s = World::Current().FindSceneByName(name);
  return s ? Scene(s->handle) : Scene();
}

Scene SceneManager::GetActiveScene() {
  World& w = World::Current();
  auto* s = w.FindScene(w.activeScene());
  return s && s->loaded ? Scene(s->handle) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
  if (!scene.isLoaded()) return false;
  World::Current().SetActiveScene(scene.handle());
  return true;
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
  return World::Current().sceneLoaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
  return World::Current().sceneUnloaded;
}

void DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  if (!go || !go->IsAlive()) return;
  if (go->parent()) {
    LogWarning(
        "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  World& w = World::Current();
  if (go->scene().handle() == w.DontDestroyScene().handle) return;
  auto owned = w.Detach(go);
  w.Reattach(std::move(owned), nullptr, w.DontDestroyScene().handle);
}

std::vector<GameObject*> AllRootObjects() {
  return World::Current().AllRoots();
}

// The frame's scene step ---------------------------------------------------------

void World::ProcessSceneOps() {
  if (sceneOps_.empty()) return;
  std::vector<SceneOp> ops;
  ops.swap(sceneOps_);
  std::vector<SceneOp> later;
  for (SceneOp& op : ops) {
    switch (op.kind) {
      case SceneOp::Kind::Load: {
        SceneBuilder builder;
        if (!FindBuilder(op.name, builder)) break;
        if (op.mode == LoadSceneMode::Single) UnloadAllLoaded(0);
        SceneData& s = NewScene(op.name);
        BuildScene(s, builder);
        ActivateScene(s, op.mode);
        break;
      }
      case SceneOp::Kind::LoadAsync: {
        if (op.stage == 0) {
          SceneBuilder builder;
          if (!FindBuilder(op.name, builder)) {
            op.op->done_ = true;
            break;
          }
          SceneData& s = NewScene(op.name);
          op.sceneHandle = s.handle;
          op.op->scene_ = Scene(s.handle);
          BuildScene(s, builder);
          op.op->progress_ = 0.9f;
          op.stage = 1;
          later.push_back(std::move(op));
        } else {
          if (SceneData* s = FindScene(op.sceneHandle); s && !s->unloaded) {
            if (op.mode == LoadSceneMode::Single) UnloadAllLoaded(s->handle);
            ActivateScene(*s, op.mode);
          }
          op.op->progress_ = 1;
          op.op->done_ = true;
          op.op->completed.Raise();
        }
        break;
      }
      case SceneOp::Kind::UnloadAsync: {
        if (SceneData* s = FindScene(op.sceneHandle); s && !s->unloaded && s != dontDestroy_.get())
          UnloadSceneNow(*s);
        op.op->progress_ = 1;
        op.op->done_ = true;
        op.op->completed.Raise();
        break;
      }
    }
  }
  // Steps still to come go before requests made while this step ran.
  later.insert(later.end(), std::make_move_iterator(sceneOps_.begin()),
               std::make_move_iterator(sceneOps_.end()));
  sceneOps_ = std::move(later);
}

}  // namespace engine
