#include "game/util/ZvkPrefabPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Norvix::PrefabPool::Player {
namespace {

constexpr int32_t Pack(int pool, int index) {
  return int32_t(index) | (int32_t(pool) << 16);
}

bool SameName(const std::string& a, const std::string& b) {
  // Names are nearly always spelled alike: a tile view is asked for by name 144 times a board.
  if (a == b) return true;
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

int64_t NowTicks() {
  return int64_t(engine::Time::realtimeSinceStartupAsDouble() * 1e7);
}

void Set(uint32_t& flags, InstanceState s, bool on) {
  flags = on ? flags | uint32_t(s) : flags & ~uint32_t(s);
}
void Set(uint32_t& flags, PoolState s, bool on) {
  flags = on ? flags | uint32_t(s) : flags & ~uint32_t(s);
}

const std::vector<engine::Ref<engine::GameObject>> kNoInstances;

}  // namespace

// Start and frame ---------------------------------------------------------------------

void ZvkPrefabPool::Start() {
  int unnamed = 0, noRoom = 0;
  for (const PoolProperties& p : m_poolProperties) {
    if (p.m_poolName.empty()) ++unnamed;
    if (!Has(p.m_behaviour, Behaviour::ExpandIfFull) && p.m_maximumSize == 0) ++noRoom;
  }
  if (unnamed != 0)
    engine::LogError("There are " + std::to_string(unnamed) +
                     " prefab pools with no assigned source on " + name());
  if (noRoom != 0)
    engine::LogError("There are " + std::to_string(noRoom) +
                     " prefab pools with a maximum size of 0 on " + name());
  EnsureContent();
  if (m_initialisationPoint == InitialisationPoint::SceneLoaded) InitialisePool();
  m_timeLastFrame = engine::Time::realtimeSinceStartupAsDouble();
}

void ZvkPrefabPool::Update() {
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  m_independentDelta = std::clamp(float(now - m_timeLastFrame), 0.0f, MaximumDelta);
  m_timeLastFrame = now;
}

// Pools added before the component started keep the content they have.
void ZvkPrefabPool::EnsureContent() {
  while (m_poolContent.size() < m_poolProperties.size()) {
    auto content = std::make_shared<PoolContent>();
    content->m_identifier = PoolIdentifier(int(m_poolContent.size()));
    m_poolContent.push_back(std::move(content));
  }
}

bool ZvkPrefabPool::Valid(PoolIdentifier id) const {
  return id.Index() >= 0 && size_t(id.Index()) < m_poolContent.size();
}

// Pools ---------------------------------------------------------------------------------

PoolIdentifier ZvkPrefabPool::AddPool(PoolProperties props) {
  EnsureContent();
  m_poolProperties.push_back(std::move(props));
  EnsureContent();
  const PoolIdentifier id(int(m_poolContent.size()) - 1);
  InitialisePool(id);
  return id;
}

void ZvkPrefabPool::DeletePool(PoolIdentifier id) {
  if (!Valid(id)) return;
  const PoolProperties& props = m_poolProperties[size_t(id.Index())];
  if (engine::GameObject* named = gameObject()->Find(props.m_prefab.name);
      named && !props.m_prefab.name.empty())
    engine::Destroy(named);
  DespawnPool(id);
  CullPool(id);
  for (const auto& instance : Content(id).m_instances)
    if (instance) m_objectLookup.erase(instance->GetInstanceID());
  m_poolProperties.erase(m_poolProperties.begin() + id.Index());
  m_poolContent.erase(m_poolContent.begin() + id.Index());
  for (int p = id.Index(); p < int(m_poolContent.size()); ++p) {
    m_poolContent[size_t(p)]->m_identifier.SetIndex(p);
    RenumberLookup(p);
  }
}

std::optional<PoolIdentifier> ZvkPrefabPool::GetPool(const std::string& poolName) const {
  for (size_t i = 0; i < m_poolProperties.size() && i < m_poolContent.size(); ++i)
    if (SameName(m_poolProperties[i].m_poolName, poolName)) return m_poolContent[i]->m_identifier;
  return std::nullopt;
}

const std::vector<engine::Ref<engine::GameObject>>& ZvkPrefabPool::GetAllInstancePool(
    PoolIdentifier id) const {
  return Valid(id) ? m_poolContent[size_t(id.Index())]->m_instances : kNoInstances;
}

// Preparing -----------------------------------------------------------------------------------

void ZvkPrefabPool::InitialisePool() {
  EnsureContent();
  for (int i = 0; i < int(m_poolContent.size()); ++i) InitialisePool(PoolIdentifier(i));
}

void ZvkPrefabPool::InitialisePool(PoolIdentifier id) {
  EnsureContent();
  if (!Valid(id)) return;
  PoolContent& content = Content(id);
  if (content.Is(PoolState::Initialised)) return;
  PoolProperties& props = m_poolProperties[size_t(id.Index())];
  switch (props.m_poolSource) {
    case Source::Resource:
      if (!props.m_resourceName.empty())
        props.m_prefab = {props.m_resourceName, engine::FindTemplate(props.m_resourceName)};
      break;
    case Source::AssetBundle:
      // Content packs hold no templates: such a pool stays unprepared.
      if (!props.m_resourceName.empty()) {
        StartTask(WaitOneFrame());
        return;
      }
      break;
    case Source::Prefab:
      break;
  }
  if (!props.m_prefab) return;

  const size_t n = size_t(std::max(props.m_initialSize, 0));
  content.m_instances.reserve(n);
  content.m_birthTime.reserve(n);
  content.m_instanceState.reserve(n);
  for (size_t i = 0; i < n; ++i) AddInstance(id.Index());
  if (Has(props.m_behaviour, Behaviour::ActiveForOneFrame)) {
    for (const auto& instance : content.m_instances)
      if (instance) instance->SetActive(true);
    if (!props.m_keepObjectsEnabled)
      StartTask(DeactivateAfterOneFrame(m_poolContent[size_t(id.Index())]));
  }
  Set(content.m_poolState, PoolState::Initialised, true);
}

engine::Task ZvkPrefabPool::WaitOneFrame() {
  co_await engine::NextFrame();
}

engine::Task ZvkPrefabPool::DeactivateAfterOneFrame(std::weak_ptr<PoolContent> weak) {
  co_await engine::NextFrame();
  auto content = weak.lock();
  if (!content) co_return;
  for (size_t i = 0; i < content->m_instances.size(); ++i)
    if (auto* go = content->m_instances[i].get();
        go && !content->Is(int(i), InstanceState::Spawned))
      go->SetActive(false);
}

bool ZvkPrefabPool::IsPrefabPoolPrepared(PoolIdentifier id) {
  EnsureContent();
  if (!Valid(id)) return false;
  if (Content(id).Is(PoolState::Initialised)) return true;
  if (m_initialisationPoint != InitialisationPoint::OnFirstUse) return false;
  InitialisePool(id);
  return Content(id).Is(PoolState::Initialised);
}

bool ZvkPrefabPool::AreAllPrefabPoolsPrepared() {
  EnsureContent();
  for (int i = 0; i < int(m_poolContent.size()); ++i)
    if (!IsPrefabPoolPrepared(PoolIdentifier(i))) return false;
  return true;
}

int ZvkPrefabPool::AddInstance(int pool) {
  const PoolProperties& props = m_poolProperties[size_t(pool)];
  PoolContent& content = *m_poolContent[size_t(pool)];
  engine::GameObject* copy = engine::Instantiate(props.m_prefab.build, gameObject());
  if (!copy) return -1;
  copy->SetActive(props.m_keepObjectsEnabled);
  copy->SetName(props.m_poolName + " (via '" + name() + "')");
  const int index = int(content.m_instances.size());
  content.m_instances.emplace_back(copy);
  content.m_birthTime.push_back(0);
  content.m_instanceState.push_back(0);
  m_objectLookup[copy->GetInstanceID()] = Pack(pool, index);
  return index;
}

// Spawning ------------------------------------------------------------------------------------

engine::GameObject* ZvkPrefabPool::Spawn(PoolIdentifier id) {
  if (!IsPrefabPoolPrepared(id)) return nullptr;
  const int pool = id.Index();
  PoolContent& content = Content(id);
  const PoolProperties& props = m_poolProperties[size_t(pool)];
  const int count = int(content.m_instances.size());
  for (int i = int(content.m_firstFree); i < count; ++i)
    if (!content.Is(i, InstanceState::Spawned) && content.m_instances[size_t(i)]) {
      SpawnInstance(pool, i);
      content.m_firstFree = size_t(i) + 1;
      return content.m_instances[size_t(i)].get();
    }
  content.m_firstFree = size_t(count);
  if (count >= props.m_maximumSize && !Has(props.m_behaviour, Behaviour::ExpandIfFull)) {
    if (!Has(props.m_behaviour, Behaviour::CycleUsed) || count == 0) return nullptr;
    int oldest = 0;
    for (int i = 1; i < count; ++i)
      if (content.m_birthTime[size_t(i)] < content.m_birthTime[size_t(oldest)]) oldest = i;
    SpawnInstance(pool, oldest);
    return content.m_instances[size_t(oldest)].get();
  }
  const int added = AddInstance(pool);
  if (added < 0) return nullptr;
  SpawnInstance(pool, added);
  return content.m_instances[size_t(added)].get();
}

void ZvkPrefabPool::SpawnInstance(int pool, int index) {
  PoolContent& content = *m_poolContent[size_t(pool)];
  uint32_t& state = content.m_instanceState[size_t(index)];
  Set(state, InstanceState::Spawned, true);
  content.m_birthTime[size_t(index)] = NowTicks();
  if (auto* go = content.m_instances[size_t(index)].get()) go->SetActive(true);
  Set(state, InstanceState::DelayedDespawning, false);
}

// Despawning ------------------------------------------------------------------------------------

bool ZvkPrefabPool::Locate(engine::GameObject* instance, int& pool, int& index) const {
  if (!instance) return false;
  auto it = m_objectLookup.find(instance->GetInstanceID());
  if (it == m_objectLookup.end()) return false;
  pool = it->second >> 16;
  index = it->second & 0xFFFF;
  return size_t(pool) < m_poolContent.size() &&
         size_t(index) < m_poolContent[size_t(pool)]->m_instances.size();
}

bool ZvkPrefabPool::Despawn(engine::GameObject* instance, float despawnDelay) {
  int pool, index;
  if (!Locate(instance, pool, index)) return false;
  if (despawnDelay != 0) {
    Set(m_poolContent[size_t(pool)]->m_instanceState[size_t(index)],
        InstanceState::DelayedDespawning, true);
    StartTask(DespawnLater(instance, despawnDelay));
  } else {
    DespawnInstance(pool, index);
  }
  return true;
}

bool ZvkPrefabPool::Despawn(PoolIdentifier id, engine::GameObject* instance, float despawnDelay) {
  if (!IsPrefabPoolPrepared(id)) return false;
  int pool, index;
  if (!Locate(instance, pool, index) || pool != id.Index()) return false;
  return Despawn(instance, despawnDelay);
}

void ZvkPrefabPool::DespawnInstance(int pool, int index) {
  PoolContent& content = *m_poolContent[size_t(pool)];
  const PoolProperties& props = m_poolProperties[size_t(pool)];
  uint32_t& state = content.m_instanceState[size_t(index)];
  Set(state, InstanceState::Spawned, false);
  content.m_firstFree = std::min(content.m_firstFree, size_t(index));
  // Cleared before culling, which may destroy this very copy.
  Set(state, InstanceState::DelayedDespawning, false);
  if (engine::GameObject* go = content.m_instances[size_t(index)].get()) {
    if (!props.m_keepObjectsEnabled) go->SetActive(false);
    if (!Has(props.m_behaviour, Behaviour::ExternalOwnership)) go->SetParent(gameObject());
  }
  if (Has(props.m_behaviour, Behaviour::AutomaticCulling) && !content.Is(PoolState::Culling) &&
      IsCullingRequired(pool)) {
    if (props.m_cullDelay == 0) {
      Cull(pool);
    } else {
      Set(content.m_poolState, PoolState::Culling, true);
      StartTask(CullLater(m_poolContent[size_t(pool)]));
    }
  }
}

float ZvkPrefabPool::FrameTime(const PoolProperties& props) const {
  return Has(props.m_behaviour, Behaviour::IgnoreTimeScale) ? m_independentDelta
                                                            : engine::Time::deltaTime();
}

engine::Task ZvkPrefabPool::DespawnLater(engine::Ref<engine::GameObject> instance, float delay) {
  float elapsed = 0;
  for (;;) {
    int pool, index;
    if (!Locate(instance.get(), pool, index)) co_return;
    if (elapsed >= delay) {
      DespawnInstance(pool, index);
      co_return;
    }
    if (!m_poolContent[size_t(pool)]->Is(index, InstanceState::DelayedDespawning)) co_return;
    co_await engine::NextFrame();
    if (Locate(instance.get(), pool, index)) elapsed += FrameTime(m_poolProperties[size_t(pool)]);
  }
}

void ZvkPrefabPool::DespawnPool() {
  for (int i = 0; i < int(m_poolContent.size()); ++i) DespawnPool(PoolIdentifier(i));
}

void ZvkPrefabPool::DespawnPool(PoolIdentifier id) {
  if (!Valid(id)) return;
  PoolContent& content = Content(id);
  for (int i = 0; i < int(content.m_instances.size()); ++i)
    if (content.Is(i, InstanceState::Spawned)) DespawnInstance(id.Index(), i);
}

// Culling
// ------------------------------------------------------------------------------------------

bool ZvkPrefabPool::IsCullingRequired(int pool) const {
  const PoolContent& content = *m_poolContent[size_t(pool)];
  const int cullSize = m_poolProperties[size_t(pool)].m_cullSize;
  const int count = int(content.m_instances.size());
  if (count <= cullSize) return false;
  int spawned = 0;
  for (int i = 0; i < count; ++i) spawned += content.Is(i, InstanceState::Spawned);
  return spawned <= cullSize;
}

void ZvkPrefabPool::Cull(int pool) {
  PoolContent& content = *m_poolContent[size_t(pool)];
  Set(content.m_poolState, PoolState::Culling, false);
  int n = int(content.m_instances.size()) - m_poolProperties[size_t(pool)].m_cullSize;
  for (int i = int(content.m_instances.size()) - 1; i >= 0 && n > 0; --i) {
    if (content.Is(i, InstanceState::Spawned)) continue;
    if (engine::GameObject* go = content.m_instances[size_t(i)].get()) {
      m_objectLookup.erase(go->GetInstanceID());
      engine::Destroy(go);
    }
    content.m_instances.erase(content.m_instances.begin() + i);
    content.m_birthTime.erase(content.m_birthTime.begin() + i);
    content.m_instanceState.erase(content.m_instanceState.begin() + i);
    --n;
  }
  content.m_firstFree = 0;
  RenumberLookup(pool);
}

void ZvkPrefabPool::RenumberLookup(int pool) {
  const PoolContent& content = *m_poolContent[size_t(pool)];
  for (int i = 0; i < int(content.m_instances.size()); ++i)
    if (const engine::GameObject* go = content.m_instances[size_t(i)].get())
      m_objectLookup[go->GetInstanceID()] = Pack(pool, i);
}

void ZvkPrefabPool::CullPool() {
  for (int i = 0; i < int(m_poolContent.size()); ++i) CullPool(PoolIdentifier(i));
}

void ZvkPrefabPool::CullPool(PoolIdentifier id) {
  if (Valid(id) && IsCullingRequired(id.Index())) Cull(id.Index());
}

engine::Task ZvkPrefabPool::CullLater(std::weak_ptr<PoolContent> weak) {
  float elapsed = 0;
  for (;;) {
    auto content = weak.lock();
    if (!content) co_return;
    const int pool = content->m_identifier.Index();
    const PoolProperties& props = m_poolProperties[size_t(pool)];
    if (elapsed >= props.m_cullDelay) {
      // A cull no longer needed still ends the pending one, or no despawn
      // would ever start culling this pool again.
      if (IsCullingRequired(pool))
        Cull(pool);
      else
        Set(content->m_poolState, PoolState::Culling, false);
      co_return;
    }
    if (!content->Is(PoolState::Culling)) co_return;
    content.reset();
    co_await engine::NextFrame();
    if (auto again = weak.lock())
      elapsed += FrameTime(m_poolProperties[size_t(again->m_identifier.Index())]);
  }
}

// Resetting -------------------------------------------------------------------------------------

void ZvkPrefabPool::ResetPool() {
  for (int i = 0; i < int(m_poolContent.size()); ++i) ResetPool(PoolIdentifier(i));
}

void ZvkPrefabPool::ResetPool(PoolIdentifier id) {
  if (!Valid(id)) return;
  PoolContent& content = Content(id);
  for (int i = 0; i < int(content.m_instances.size()); ++i)
    if (content.Is(i, InstanceState::Spawned)) return;
  for (const auto& instance : content.m_instances)
    if (engine::GameObject* go = instance.get()) {
      m_objectLookup.erase(go->GetInstanceID());
      engine::Destroy(go);
    }
  content.m_instances.clear();
  content.m_birthTime.clear();
  content.m_instanceState.clear();
  content.m_firstFree = 0;
  PoolProperties& props = m_poolProperties[size_t(id.Index())];
  // A loaded template is forgotten (and found again at the next
  // initialisation); templates are code, so there is nothing to unload.
  if (props.m_poolSource != Source::Prefab) props.m_prefab = {};
  Set(content.m_poolState, PoolState::Initialised, false);
}

// States ---------------------------------------------------------------------------------------

SpawnState ZvkPrefabPool::GetState(engine::GameObject* instance) const {
  int pool, index;
  if (!Locate(instance, pool, index)) return SpawnState::Unknown;
  return m_poolContent[size_t(pool)]->Is(index, InstanceState::Spawned) ? SpawnState::Spawned
                                                                        : SpawnState::Despawned;
}

SpawnState ZvkPrefabPool::GetState(PoolIdentifier id, engine::GameObject* instance) const {
  if (!Valid(id) || !instance) return SpawnState::Unknown;
  const PoolContent& content = *m_poolContent[size_t(id.Index())];
  for (size_t i = 0; i < content.m_instances.size(); ++i)
    if (content.m_instances[i].get() == instance)
      return content.Is(int(i), InstanceState::Spawned) ? SpawnState::Spawned
                                                        : SpawnState::Despawned;
  return SpawnState::Unknown;
}

}  // namespace Norvix::PrefabPool::Player
