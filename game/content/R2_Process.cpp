#include "game/content/R2_Process.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

double R2_Process::Now() {
  return engine::Time::realtimeSinceStartupAsDouble();
}

void R2_Process::SetStatus(R2_ProcessStatus status) {
  _status = status;
  BubbleDependencyStatus();
}

void R2_Process::BubbleDependencyStatus() {
  auto parents = _parents;  // a parent may change the graph while it reacts
  for (auto& w : parents)
    if (auto p = w.lock()) p->OnChildrenStatus(this);
}

void R2_Process::OnChildrenStatus(R2_Process*) {}

void R2_Process::TriggerOnStart() {
  if (int32_t(_status) > int32_t(R2_ProcessStatus::Validate)) {
    engine::Log("TriggerOnStart() - Something wrong ! Invalid status <" +
                std::string(R2_StatusName(_status)) + ">");
    return;
  }
  _status = R2_ProcessStatus::Start;
  _onStart.Raise();
  BubbleDependencyStatus();
}

void R2_Process::RecomputeWeights() {
  _wLoaded = _wSelfLoaded;
  _wTotal = _wSelfTotal;
  for (const auto& [child, important] : _children) {
    _wLoaded += child->_wLoaded;
    _wTotal += child->_wTotal;
  }
}

void R2_Process::TriggerOnProgress(bool calculate, float minDelay) {
  const double now = Now();
  if (minDelay > 0 && _lastProgressTime > 0 && now - _lastProgressTime < minDelay) return;
  if (calculate) RecomputeWeights();
  _lastProgressTime = now;
  _onProgress.Raise(progress());
  BubbleDependencyStatus();
}

void R2_Process::TriggerOnError(const std::string& message) {
  if (!isProgress()) {
    engine::Log("TriggerOnError() - Something wrong ! Invalid status <" +
                std::string(R2_StatusName(_status)) + "> : " + message);
    return;
  }
  error = message;
  _status = R2_ProcessStatus::Error;
  _onError.Raise(message);
  BubbleDependencyStatus();
}

void R2_Process::TriggerOnComplete(std::any loaded) {
  if (!isProgress()) {
    engine::Log("TriggerOnComplete() - Something wrong ! Invalid status <" +
                std::string(R2_StatusName(_status)) + ">");
    return;
  }
  loadedData = std::move(loaded);
  _status = R2_ProcessStatus::Complete;
  _onComplete.Raise(loadedData);
  BubbleDependencyStatus();
}

void R2_Process::AddDependency(const std::shared_ptr<R2_Process>& d, bool important) {
  if (!d) return;
  if (d.get() == this) {
    engine::LogWarning("Something wrong ! Can not add self as dependency");
    return;
  }
  const bool isChild =
      std::any_of(_children.begin(), _children.end(), [&](const auto& c) { return c.first == d; });
  const bool isParentChild = std::any_of(d->_children.begin(), d->_children.end(),
                                         [&](const auto& c) { return c.first.get() == this; });
  if (isChild || isParentChild) {
    engine::LogWarning("Already added \n" + d->ToString() + "\n as a dependency of \n" +
                       ToString());
    return;
  }
  _children.emplace_back(d, important);
  d->_parents.push_back(weak_from_this());
  if (HasCycle())
    engine::LogWarning("Circular dependency found between R3_Processes \n" + ToString() + "\n" +
                       d->ToString());
}

bool R2_Process::HasCycle() {
  if (_locked) return true;
  _locked = true;
  bool cycle = false;
  for (auto& w : _parents) {
    if (auto p = w.lock(); p && p->HasCycle()) {
      cycle = true;
      break;
    }
  }
  _locked = false;
  return cycle;
}

std::string R2_Process::ToString() const {
  // Appended piece by piece: GCC 12 at -O3 warns falsely on a long chain of "+".
  std::string s = "[";
  s += TypeLabel();
  s += " id=";
  s += IdLabel();
  s += " status=";
  s += R2_StatusName(_status);
  s += " wLoaded=" + std::to_string(_wLoaded);
  s += " wTotal=" + std::to_string(_wTotal);
  s += " listeners=[" + std::to_string(_parents.size());
  s += "] dependencies=[" + std::to_string(_children.size());
  s += "] errorMessage=";
  s += error;
  s += " loadedData=";
  s += R2_Describe(loadedData);
  return s;
}
