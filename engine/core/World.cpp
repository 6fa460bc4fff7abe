/*
 * Keeps each thread's current world and carries its objects through waking, updating and
 * destruction. New objects sleep while a build is open; WakeUp and SyncTree then lead to
 * SyncComponent, which compares a component's flags with the state of its ancestors and sends the
 * callbacks that are due. Enabled components sit in behaviours_, which RunComponentUpdates walks
 * once the start queue is empty. Destroying a tree goes in a fixed order: disable, OnDestroy,
 * clear the references, unlink, free. Callbacks can re-enter this code, so flags are set before
 * the callback they guard.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

thread_local World* t_current = nullptr;
thread_local std::unique_ptr<World> t_implicit;

}  // namespace

void World::DropImplicit() {
  if (t_implicit) {
    // Teardown puts back whichever world was current before it, or null if that was the dying one.
    // Making the implicit world current first means its teardown ends with no current world.
    t_current = t_implicit.get();
    t_implicit.reset();
  }
  t_current = nullptr;
}

void World::SetCurrent(World* w) {
  t_current = w;
}

size_t World::NextServiceSlot() {
  static std::atomic<size_t> slots{0};
  return slots++;
}

World& World::Current() {
  if (!t_current) {
    t_implicit = std::make_unique<World>(std::make_shared<ManualClock>());
    t_current = t_implicit.get();
  }
  return *t_current;
}

World* World::CurrentOrNull() {
  return t_current;
}

World::World(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
  clockStart_ = clock_->Now();
  lastReal_ = 0;
  // A manual clock only moves when told, so there is no stall to guard against.
  if (clock_->IsManual()) time_.maximumDeltaTime = INFINITY;
  dontDestroy_ = std::make_unique<SceneData>();
  // This scene gets handle 1, as the counter starts at 0, so 0 names no scene and can mean none in
  // activeScene_ and buildScene_. It stays outside scenes_, so lookups handle it separately.
  dontDestroy_->handle = ++lastSceneHandle_;
  dontDestroy_->name = "DontDestroyOnLoad";
  dontDestroy_->loaded = true;
}

World::~World() {
  Teardown();
}

void World::Teardown() {
  World* previous = t_current;
  t_current = this;
  tearingDown_ = true;
  sceneOps_.clear();
  // Callbacks run during teardown may make new objects; a few passes catch them.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = !dontDestroy_->roots.empty();
    for (auto& s : scenes_) any |= !s->roots.empty();
    if (!any) break;
    std::vector<SceneData*> all;
    for (auto& s : scenes_) all.push_back(s.get());
    all.push_back(dontDestroy_.get());
    for (SceneData* s : all) {
      std::vector<GameObject*> roots;
      for (auto& r : s->roots) roots.push_back(r.get());
      for (GameObject* r : roots) DestroyTree(r);
    }
  }
  scenes_.clear();
  for (auto& t : tasks_) FinishTaskForTeardown(*t);
  tasks_.clear();
  while (!serviceOrder_.empty()) {
    // A service's destructor may ask for others: only those still here
    // answer, and one it makes anew joins the list, so it is destroyed
    // outside the list.
    std::fill(fastServices_.begin(), fastServices_.end(), nullptr);
    // Newest service first. It leaves the list and the map before its destructor runs, so a lookup
    // made from there cannot return the half-destroyed object.
    std::unique_ptr<WorldService> last = std::move(serviceOrder_.back());
    serviceOrder_.pop_back();
    const WorldService& dying = *last;  // typeid of a plain reference: clang warns on *ptr
    services_.erase(std::type_index(typeid(dying)));
    last.reset();
  }
  fastServices_.clear();
  services_.clear();
  t_current = previous == this ? nullptr : previous;
}

// Time ------------------------------------------------------------------------

void World::BeginFrame() {
  const double now = RealNow();
  double dt = now - lastReal_;
  if (dt < 0) dt = 0;
  lastReal_ = now;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime = now;
  // With the default limit of 1/3 and a timeScale of 0.5, a 2 s stall gives an unscaledDeltaTime
  // of 2 but a deltaTime of 1/6, and time advances by 1/6.
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
}

// Activation ------------------------------------------------------------------

void World::SyncTree(GameObject* go) {
  for (size_t i = 0; i < go->components_.size(); ++i) SyncComponent(go->components_[i].get());
  for (size_t i = 0; i < go->children_.size(); ++i) SyncTree(go->children_[i].get());
}

// Compares what the component should be with what it was last told, so a call with nothing changed
// sends nothing. Awake comes once, when the object is first active with no build or destroy above
// it, even if the component itself is disabled; OnEnable and OnDisable then alternate.
void World::SyncComponent(Component* c) {
  if (c->destroyed_) return;
  GameObject* go = c->owner_;
  // Active in the hierarchy and no builder or destroy above it, in one walk up.
  auto awake = [&] {
    for (const GameObject* g = go; g; g = g->parent())
      if (!g->activeSelf() || g->building_ || g->destroying_) return false;
    return true;
  };
  bool active = awake();
  if (active && !c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (c->destroyed_) return;
    active = awake();
  }
  const bool should = active && c->enabled_ && !c->removing_;
  if (should && !c->onEnabled_) {
    c->onEnabled_ = true;
    AddBehaviour(c);
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
    c->OnEnable();
  } else if (!should && c->onEnabled_) {
    c->onEnabled_ = false;
    RemoveBehaviour(c);
    c->OnDisable();
  }
  // Depends on the object, not on enabled_: switching off only the component leaves its tasks
  // running, switching off the object or a parent stops them.
  if (!active && !c->tasks_.empty()) StopTasksOf(c);
}

bool World::WakeAllowed(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent())
    if (g->building_ || g->destroying_) return false;
  return true;
}

void World::AddBehaviour(Component* c) {
  c->behaviourSlot_ = int(behaviours_.size());
  behaviours_.push_back(c);
}

void World::RemoveBehaviour(Component* c) {
  if (c->behaviourSlot_ < 0) return;
  // Leaves a hole instead of erasing, because a callback can get here from the loops in
  // RunComponentUpdates, whose indexes must keep their meaning. Slot -1 marks a component not in
  // the list and makes a second removal do nothing.
  behaviours_[size_t(c->behaviourSlot_)] = nullptr;
  c->behaviourSlot_ = -1;
  ++behaviourHoles_;
}

void World::RunComponentUpdates() {
  // Start before the first Update; components enabled by a Start start too.
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> queue;
    queue.swap(startQueue_);
    for (auto& r : queue) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      // Disabled again before its turn: it stays unstarted, and with startQueued_ cleared the next
      // enable queues it again.
      if (c->started_ || !c->onEnabled_) continue;
      c->started_ = true;
      c->Start();
    }
  }
  // Components enabled during Update wait for the next frame's Start.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_) c->Update();
  }
  // Read again, so a started component that was disabled and re-enabled during Update, and so
  // moved past the old end, still gets its LateUpdate. Newly enabled ones are skipped by started_.
  n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_) c->LateUpdate();
  }
  if (behaviourHoles_ > 0) {
    // Closes the holes once both loops are done with the indexes: A, null, C becomes A, C, and C's
    // slot goes from 2 to 1.
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      if (Component* c = behaviours_[i]) {
        c->behaviourSlot_ = int(out);
        behaviours_[out++] = c;
      }
    }
    behaviours_.resize(out);
    behaviourHoles_ = 0;
  }
}

void World::BroadcastPause(bool paused) {
  for (GameObject* root : AllRoots())
    for (Component* c : root->GetComponentsInChildren<Component>())
      if (c->onEnabled_) c->OnApplicationPause(paused);
}

void World::BroadcastQuit() {
  for (GameObject* root : AllRoots())
    for (Component* c : root->GetComponentsInChildren<Component>())
      if (c->onEnabled_) c->OnApplicationQuit();
}

// Building --------------------------------------------------------------------

void World::BeginBuild() {
  ++buildDepth_;
}

void World::EndBuild(std::vector<Ref<GameObject>>* keep) {
  if (--buildDepth_ > 0) return;
  std::vector<Ref<GameObject>> built;
  // Swapped out first, so a build opened by an Awake collects into an empty list.
  built.swap(built_);
  if (keep) {
    keep->insert(keep->end(), built.begin(), built.end());
    return;
  }
  WakeUp(built);
}

// Clears the building_ flags in a pass of their own. In a single pass, an Awake that activates an
// object later in the list would find it still marked as building and unable to wake.
void World::WakeUp(std::vector<Ref<GameObject>>& built) {
  for (auto& r : built)
    if (GameObject* go = r.get()) go->building_ = false;
  for (auto& r : built)
    if (GameObject* go = r.get()) SyncTree(go);
  built.clear();
}

// Objects ---------------------------------------------------------------------

World::SceneData& World::TargetSceneForRoots() {
  // A scene under construction comes first although it is not loaded yet, then the active scene,
  // then the first loaded one in load order, which becomes active.
  if (buildScene_)
    if (SceneData* s = FindScene(buildScene_)) return *s;
  if (SceneData* s = FindScene(activeScene_); s && s->loaded && !s->unloaded) return *s;
  for (auto& s : scenes_)
    if (s->loaded && !s->unloaded) {
      activeScene_ = s->handle;
      return *s;
    }
  // No scene loaded yet: an untitled one, replaced by the first Single load.
  SceneData& s = NewScene("");
  s.loaded = true;
  activeScene_ = s.handle;
  return s;
}

void World::AdoptRoot(std::unique_ptr<GameObject> go) {
  SceneData& s = TargetSceneForRoots();
  go->sceneHandle_ = s.handle;
  s.roots.push_back(std::move(go));
}

std::unique_ptr<GameObject> World::Detach(GameObject* go) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (go->parent_) {
    list = &go->parent_->children_;
  } else if (SceneData* s = FindScene(go->sceneHandle_)) {
    list = &s->roots;
  }
  std::unique_ptr<GameObject> out;
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [go](auto& p) { return p.get() == go; });
    if (it != list->end()) {
      out = std::move(*it);
      list->erase(it);
    }
  }
  // Reattach does not update the handle of an object it puts under a parent, so it is taken from
  // the root here, before the link up is cut.
  if (go->parent_) go->sceneHandle_ = go->root()->sceneHandle_;
  go->parent_ = nullptr;
  return out;
}

void World::Reattach(std::unique_ptr<GameObject> go, GameObject* parent, int sceneHandle) {
  if (!go) return;
  if (parent) {
    go->parent_ = parent;
    parent->children_.push_back(std::move(go));
    return;
  }
  SceneData* s = FindScene(sceneHandle);
  if (!s) s = &TargetSceneForRoots();
  go->sceneHandle_ = s->handle;
  s->roots.push_back(std::move(go));
}

void World::RequestDestroy(Object* o) {
  if (!o || !o->IsAlive() || o->destroyRequested_) return;
  o->destroyRequested_ = true;
  destroyQueue_.push_back(o);
}

void World::FlushDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> queue;
    queue.swap(destroyQueue_);
    for (auto& r : queue)
      if (Object* o = r.get()) DestroyNow(o);
  }
}

void World::DestroyNow(Object* o) {
  if (!o || !o->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    DestroyTree(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    DestroyComponentNow(c);
  }
}

namespace {
void CallOnDestroy(GameObject* go) {
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    World::Current().MarkDestroyed(c);
  }
  for (int i = 0; i < go->childCount(); ++i) CallOnDestroy(go->GetChild(i));
}
}  // namespace

void World::MarkDestroyed(Component* c) {
  if (c->destroyed_) return;
  // Set first, so a destroy from inside OnDestroy does not call it again. A component that never
  // woke gets no OnDestroy.
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
}

// Runs after the callbacks and sends none. It clears life_->object before the memory goes, and
// stops tasks once more for those begun in OnDisable or OnDestroy.
void World::ForgetTree(GameObject* go) {
  for (auto& c : go->components_) {
    RemoveBehaviour(c.get());
    StopTasksOf(c.get());
    c->destroyed_ = true;
    c->life_->object = nullptr;
  }
  for (auto& ch : go->children_) ForgetTree(ch.get());
  go->life_->object = nullptr;
}

void World::DestroyTree(GameObject* go) {
  if (go->destroying_) return;
  // Makes the components below count as inactive, so SyncTree sends OnDisable where OnEnable was
  // sent. It also turns away a second call from a callback.
  go->destroying_ = true;
  SyncTree(go);  // OnDisable below, timed tasks stopped
  CallOnDestroy(go);
  ForgetTree(go);
  std::unique_ptr<GameObject> owned = Detach(go);
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  if (c->removing_) return;
  // Turns the component off in SyncComponent while its object may stay active, in which case that
  // call leaves the tasks alone. Hence the explicit StopTasksOf, repeated after OnDestroy for
  // tasks started there.
  c->removing_ = true;
  SyncComponent(c);
  StopTasksOf(c);
  MarkDestroyed(c);
  RemoveBehaviour(c);
  StopTasksOf(c);
  c->life_->object = nullptr;
  auto& list = c->owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// Scenes ----------------------------------------------------------------------

World::SceneData& World::NewScene(const std::string& name) {
  auto s = std::make_unique<SceneData>();
  s->handle = ++lastSceneHandle_;
  s->name = name;
  scenes_.push_back(std::move(s));
  return *scenes_.back();
}

World::SceneData* World::FindScene(int handle) {
  if (handle == dontDestroy_->handle) return dontDestroy_.get();
  for (auto& s : scenes_)
    if (s->handle == handle) return s.get();
  return nullptr;
}

World::SceneData* World::FindSceneByName(const std::string& name) {
  for (auto& s : scenes_)
    if (s->name == name && !s->unloaded) return s.get();
  return nullptr;
}

std::vector<World::SceneData*> World::LoadedScenes() {
  std::vector<SceneData*> out;
  for (auto& s : scenes_)
    if (s->loaded && !s->unloaded) out.push_back(s.get());
  return out;
}

std::vector<GameObject*> World::AllRoots() {
  std::vector<GameObject*> out;
  for (SceneData* s : LoadedScenes())
    for (auto& r : s->roots) out.push_back(r.get());
  for (auto& r : dontDestroy_->roots) out.push_back(r.get());
  return out;
}

void World::BuildScene(SceneData& s, const SceneBuilder& builder) {
  const int previous = buildScene_;
  buildScene_ = s.handle;
  BeginBuild();
  if (builder) builder(Scene(s.handle));
  // At the outermost level pendingWake receives the objects, still asleep, for ActivateScene.
  // Inside another build this returns early and they stay in built_ for the outer one.
  EndBuild(&s.pendingWake);
  buildScene_ = previous;
}

void World::ActivateScene(SceneData& s, LoadSceneMode mode) {
  s.loaded = true;
  if (mode == LoadSceneMode::Single || !FindScene(activeScene_) || activeScene_ == s.handle)
    activeScene_ = s.handle;
  if (SceneData* a = FindScene(activeScene_); !a || !a->loaded) activeScene_ = s.handle;
  // Objects wake before sceneLoaded is raised, so listeners come after Awake and OnEnable. Inside
  // a build they join the outer list and wake later, after the event.
  if (buildDepth_ == 0) {
    WakeUp(s.pendingWake);
  } else {
    built_.insert(built_.end(), s.pendingWake.begin(), s.pendingWake.end());
    s.pendingWake.clear();
  }
  sceneLoaded.Raise(Scene(s.handle), mode);
}

void World::UnloadSceneNow(SceneData& s) {
  if (s.unloaded) return;
  const int handle = s.handle;
  s.loaded = false;
  // Set before the destroys, so a nested unload of this scene returns at once and
  // TargetSceneForRoots no longer picks it as a loaded scene.
  s.unloaded = true;
  std::vector<GameObject*> roots;
  for (auto& r : s.roots) roots.push_back(r.get());
  for (GameObject* r : roots) DestroyTree(r);
  if (activeScene_ == handle) {
    activeScene_ = 0;
    for (SceneData* o : LoadedScenes()) {
      activeScene_ = o->handle;
      break;
    }
  }
  sceneUnloaded.Raise(Scene(handle));
  auto it =
      std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p->handle == handle; });
  if (it != scenes_.end()) {
    // Objects made by OnDestroy callbacks of this scene move to the target scene.
    std::vector<std::unique_ptr<GameObject>> stray;
    stray.swap((*it)->roots);
    scenes_.erase(it);
    for (auto& go : stray) {
      GameObject* raw = go.get();
      if (raw->destroying_) continue;
      Reattach(std::move(go), nullptr, 0);
    }
  }
}

// Walks the copy LoadedScenes() returns, since unloading erases from scenes_. A scene still
// waiting for activation is not in it and so survives.
void World::UnloadAllLoaded(int except) {
  for (SceneData* s : LoadedScenes())
    if (s->handle != except) UnloadSceneNow(*s);
}

}  // namespace engine
