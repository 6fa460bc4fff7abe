#include "game/content/R2_Group.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/content/R2_Asset.h"
#include "game/content/R2_State.h"

std::map<std::string, std::shared_ptr<R2_Group>>& R2_Group::groupMap() {
  return R2_State::Get().groupMap;
}
std::vector<std::shared_ptr<R2_Group>>& R2_Group::openedGroups() {
  return R2_State::Get().openedGroups;
}

std::shared_ptr<R2_Group> R2_Group::BeginGroup(const std::string& name) {
  auto g = std::make_shared<R2_Group>();
  g->groupName = name;
  auto& open = openedGroups();
  if (!open.empty()) open.back()->AddDependency(g, false);
  open.push_back(g);
  return g;
}

void R2_Group::EndGroup(const std::string& verifyGroupName) {
  auto& open = openedGroups();
  if (open.empty()) return;
  if (verifyGroupName.empty() || verifyGroupName == open.back()->groupName) {
    open.pop_back();
    return;
  }
  engine::Log("Begin/End Group not matched !\n Expecting to End group with name <" +
              verifyGroupName + "> but the last opened group was <" + open.back()->groupName + ">");
}

void R2_Group::Add(const std::shared_ptr<R2_Asset>& asset) {
  auto& open = openedGroups();
  if (!open.empty()) open.back()->AddDependency(asset, true);
}

std::shared_ptr<R2_Group> R2_Group::GetGroup(const std::string& name) {
  auto& m = groupMap();
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

void R2_Group::OnChildrenStatus(R2_Process* child) {
  if (isDone()) return;
  if (_status == R2_ProcessStatus::Idle) {
    TriggerOnStart();
    _wLoaded = _wTotal = 0;
    _status = R2_ProcessStatus::Dependency;  // stored without telling anyone
    TriggerOnProgress(false, 0);
  }
  if (child->isProgress()) {
    TriggerOnProgress(true, GROUP_PROGRESS_DELAY);
    return;
  }
  if (!child->isDone()) return;
  auto it = std::find_if(_children.begin(), _children.end(),
                         [&](const auto& c) { return c.first.get() == child; });
  if (it == _children.end()) {
    engine::LogWarning("OnDependencyStatus() - Something wrong \n" + child->ToString() +
                       "\n not found in _dependencies of \n" + ToString());
    return;
  }
  if (it->second && child->isError()) {
    TriggerOnError("OnDependencyStatus() - Failed to load important asset \n" + child->ToString() +
                   "\n in group \n" + ToString());
    return;
  }
  RecomputeWeights();
  // Equal weights alone would also hold while a member has not started yet
  // (0 of 0), and never after a member that is not important failed: the
  // group completes when every member is done.
  const bool allDone = std::all_of(_children.begin(), _children.end(),
                                   [](const auto& c) { return c.first->isDone(); });
  if (!allDone) return;
  TriggerOnProgress(false, 0);
  loadedDict.clear();
  for (const auto& [c, important] : _children) {
    if (auto* a = dynamic_cast<R2_Asset*>(c.get()))
      loadedDict[a->localId.empty() ? a->assetId : a->localId] = a->loadedData;
  }
  TriggerOnComplete(std::any(loadedDict));
}
