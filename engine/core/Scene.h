// Module: scenes
//
// Scenes are built in code: a name maps to a builder function that creates
// the scene's objects. Registration is process-wide (builders are read-only
// code shared by every world); the loaded scenes belong to the calling
// thread's world.
//
//   engine::SceneManager::RegisterScene("Menu", BuildMenu);  // void BuildMenu(engine::Scene)
//   engine::SceneManager::LoadScene("Menu");                 // next frame
//   auto op = engine::SceneManager::LoadSceneAsync("SampleScene", engine::LoadSceneMode::Additive);
//   while (!op->isDone()) { label = op->progress(); co_await engine::NextFrame(); }
//
// Loading happens at the start of a frame (after the clock is read, before
// the components' Update), never in the middle of a caller's callback:
// - LoadScene: in the next frame; Single mode first unloads every loaded
//   scene (objects kept across scene loads survive), then builds the new one.
// - LoadSceneAsync: progress 0 when asked; in the next frame the builder
//   runs and progress is 0.9 (the objects exist, not yet awake); in the
//   frame after, the scene is activated (Awake, OnEnable; old scenes
//   unloaded in Single mode), progress is 1 and isDone is true.
// Objects created while no scene is loaded go to an untitled scene that the
// first Single load replaces.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;

// A value handle to a loaded (or once loaded) scene.
class Scene {
 public:
  Scene() = default;
  bool IsValid() const;   // refers to a scene of this world that is not unloaded
  bool isLoaded() const;  // built and activated
  const std::string& name() const;
  int handle() const { return handle_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;
  bool operator==(const Scene&) const = default;

 private:
  friend class World;
  friend class SceneManager;
  friend class GameObject;
  explicit Scene(int handle) : handle_(handle) {}
  int handle_ = 0;
};

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene scene)>;

// Progress of an asynchronous load or unload; shared with the caller.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool keepWaiting() const { return !done_; }  // so WaitFor(op) works
  Scene scene() const { return scene_; }
  Event<> completed;  // raised once, when it is done

 private:
  friend class World;
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  Scene scene_;
};

// co_await op: continue when the operation is done.
inline detail::WaitAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) {
  return WaitFor(std::move(op));
}

class SceneManager {
 public:
  // Registry (process-wide; registering a name again replaces its builder)
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  static std::vector<std::string> RegisteredScenes();

  // Loading and unloading. An unregistered name logs an error and answers
  // false / null.
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

  // Loaded scenes (objects kept across loads are not in any of them)
  static int sceneCount();
  static Scene GetSceneAt(int index);
  static Scene GetSceneByName(const std::string& name);
  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);

  // Notifications
  static Event<Scene, LoadSceneMode>& sceneLoaded();
  static Event<Scene>& sceneUnloaded();
};

// Keeps a root object (and everything under it) when scenes are unloaded.
void DontDestroyOnLoad(Object* object);

// Search of every loaded scene, objects kept across loads included. Only
// objects active in the hierarchy unless includeInactive; destroyed (or
// destroy-requested) components are never answered.
std::vector<GameObject*> AllRootObjects();
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
std::vector<T*> engine::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* root : AllRootObjects()) {
    for (T* t : root->GetComponentsInChildren<T>(includeInactive))
      if (!t->IsDestroyRequested()) out.push_back(t);
  }
  return out;
}
