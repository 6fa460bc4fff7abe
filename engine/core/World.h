// Module: the running world (for engine modules)
//
// World holds everything one running game owns: loaded scenes and their
// objects, the update list, the clock and time facts, timed tasks, pending
// destroys and scene loads, and per-world services. Each thread has at most
// one current world: an App's, or an implicit headless one made on first use
// when no App runs on the thread. Game code does not use World directly; it
// uses GameObject, SceneManager, Time, Task and the like.
//
// Services: a module that needs per-world state (tweens, singletons, the
// delayed-call scheduler) asks World::Current().Service<T>(); T is made on
// first use and destroyed with the world, after its objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class GameObject;

struct WorldService {
  virtual ~WorldService() = default;
};

class World {
 public:
  explicit World(std::shared_ptr<Clock> clock);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();  // null when nothing made a world on this thread
  // For App: make `w` the thread's world; drop the implicit one first.
  static void SetCurrent(World* w);
  static void DropImplicit();

  // Per-world services
  template <class T>
  T& Service() {
    // Asked for all the time (every singleton's Instance()): a slot a type,
    // not a hash of its name.
    static const size_t slot = NextServiceSlot();
    if (slot < fastServices_.size() && fastServices_[slot])
      return static_cast<T&>(*fastServices_[slot]);
    T* found = nullptr;
    if (auto it = services_.find(std::type_index(typeid(T))); it != services_.end()) {
      found = static_cast<T*>(it->second);
    } else {
      auto s = std::make_unique<T>();
      found = s.get();
      services_.emplace(std::type_index(typeid(T)), s.get());
      serviceOrder_.push_back(std::move(s));
    }
    if (slot >= fastServices_.size()) fastServices_.resize(slot + 1, nullptr);
    fastServices_[slot] = found;
    return *found;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Time
  struct TimeState {
    double time = 0;          // scaled, since start-up
    double unscaledTime = 0;  // real, sampled at frame start
    double deltaTime = 0;     // scaled
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;
    int64_t frameCount = 0;
  };
  TimeState& time() { return time_; }
  Clock& clock() { return *clock_; }
  double RealNow() const { return clock_->Now() - clockStart_; }

  // Frame phases, in the order the App runs them
  void BeginFrame();           // samples the clock
  void ProcessSceneOps();      // pending loads and unloads
  void RunComponentUpdates();  // Start, Update, LateUpdate
  void RunTasks();
  void RunEndOfFrameTasks();
  void FlushDestroys();
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  // When this world next needs a frame on its own account (timed tasks,
  // scene loads, components waiting to start), in RealNow() seconds;
  // +infinity: not until something else happens.
  double NextWake() const;

  // Objects (used by GameObject, Component, Destroy)
  int64_t NextInstanceId() { return ++lastInstanceId_; }
  void AdoptRoot(std::unique_ptr<GameObject> go);  // into the scene new roots go to
  void SyncTree(GameObject* go);                   // apply activation rules below go
  void SyncComponent(Component* c);
  void RequestDestroy(Object* o);
  void DestroyNow(Object* o);
  std::unique_ptr<GameObject> Detach(GameObject* go);  // out of its parent or scene
  void Reattach(std::unique_ptr<GameObject> go, GameObject* parent, int sceneHandle);
  void StopTasksOf(Component* c);
  void MarkDestroyed(Component* c);               // OnDestroy once, if it was awake
  static bool WakeAllowed(const GameObject* go);  // no builder or destroy above it

  // Building: objects made while building wait to wake up
  void BeginBuild();
  // Ends a build level; at the outermost, wakes what was built unless `keep`
  // receives the built objects instead (asynchronous scene loads).
  void EndBuild(std::vector<Ref<GameObject>>* keep = nullptr);
  bool building() const { return buildDepth_ > 0; }
  void WakeUp(std::vector<Ref<GameObject>>& built);

  // Scenes
  struct SceneData {
    int handle = 0;
    std::string name;
    bool loaded = false;  // activated
    bool unloaded = false;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Ref<GameObject>> pendingWake;
  };
  SceneData* FindScene(int handle);
  SceneData* FindSceneByName(const std::string& name);  // loaded or loading
  std::vector<SceneData*> LoadedScenes();               // activated, in load order
  SceneData& DontDestroyScene() { return *dontDestroy_; }
  int activeScene() const { return activeScene_; }
  void SetActiveScene(int handle) { activeScene_ = handle; }
  std::vector<GameObject*> AllRoots();  // loaded scenes, then objects kept across loads

  struct SceneOp {
    enum class Kind { Load, LoadAsync, UnloadAsync } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
    int sceneHandle = 0;
    int stage = 0;
  };
  void QueueSceneOp(SceneOp op) { sceneOps_.push_back(std::move(op)); }
  Event<Scene, LoadSceneMode> sceneLoaded;
  Event<Scene> sceneUnloaded;

  // Timed tasks
  TaskHandle StartTask(Task task, Component* owner);
  int RunningTasks() const;

 private:
  friend class Component;
  friend class GameObject;
  friend void detail::SuspendTask(detail::TaskState*, coro::coroutine_handle<>, detail::WaitSpec);

  SceneData& NewScene(const std::string& name);
  SceneData& TargetSceneForRoots();
  void UnloadSceneNow(SceneData& s);
  void UnloadAllLoaded(int except);
  void ForgetTree(GameObject* go);
  void FinishTaskForTeardown(detail::TaskState& t);
  void BuildScene(SceneData& s, const SceneBuilder& builder);
  void ActivateScene(SceneData& s, LoadSceneMode mode);
  void AddBehaviour(Component* c);
  void RemoveBehaviour(Component* c);
  void DestroyTree(GameObject* go);
  void DestroyComponentNow(Component* c);
  void Resume(const std::shared_ptr<detail::TaskState>& t);
  void FinishTask(detail::TaskState& t);
  void Teardown();

  std::shared_ptr<Clock> clock_;
  double clockStart_ = 0;
  double lastReal_ = 0;
  TimeState time_;
  int64_t lastInstanceId_ = 0;

  std::vector<Component*> behaviours_;
  int behaviourHoles_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;

  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> built_;
  int buildScene_ = 0;  // scene that new roots go to while its builder runs

  std::vector<std::unique_ptr<SceneData>> scenes_;  // in load order
  std::unique_ptr<SceneData> dontDestroy_;
  int activeScene_ = 0;
  int lastSceneHandle_ = 0;
  std::vector<SceneOp> sceneOps_;

  std::vector<std::shared_ptr<detail::TaskState>> tasks_;
  bool tearingDown_ = false;

  static size_t NextServiceSlot();
  std::unordered_map<std::type_index, WorldService*> services_;
  std::vector<WorldService*> fastServices_;  // by slot; a copy of what services_ holds
  std::vector<std::unique_ptr<WorldService>> serviceOrder_;
};

}  // namespace engine
