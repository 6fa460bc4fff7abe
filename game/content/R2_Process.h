// Content layer: the base of every request and group.
//
// A process has a status, progress weights (own and with its children),
// listener lists and a dependency graph: a group depends on its members
// (children) and every member knows its groups (parents). A timed task
// waits on a process with engine::WaitFor(process) until it is done.
// Trigger* move the status along and call the listeners; an invalid move
// logs "... Something wrong ! Invalid status <...>" and changes nothing.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/content/R2_Types.h"

class R2_Process : public std::enable_shared_from_this<R2_Process> {
 public:
  virtual ~R2_Process() = default;

  // Waiting (the engine's custom-yield shape)
  virtual bool MoveNext() { return !isDone(); }  // step: true = keep waiting
  virtual std::any Current() const { return {}; }
  virtual void Reset() {}
  bool keepWaiting() const { return !isDone(); }

  // Status and events
  virtual void OnChildrenStatus(R2_Process* child);
  virtual void BubbleDependencyStatus();
  virtual void TriggerOnStart();
  virtual void TriggerOnProgress(bool calculate, float minDelay);
  virtual void TriggerOnError(const std::string& message);
  virtual void TriggerOnComplete(std::any loaded);
  void SetStatus(R2_ProcessStatus status);  // then tells every parent
  R2_ProcessStatus status() const { return _status; }

  virtual bool isProgress() const {
    return _status == R2_ProcessStatus::Download || _status == R2_ProcessStatus::Dependency;
  }
  virtual bool isComplete() const { return _status == R2_ProcessStatus::Complete; }
  virtual bool isError() const { return _status == R2_ProcessStatus::Error; }
  virtual bool isDone() const {
    return _status == R2_ProcessStatus::Error || _status == R2_ProcessStatus::Cancel ||
           _status == R2_ProcessStatus::Complete;
  }
  float progress() const { return _wTotal == 0 ? 0.0f : float(_wLoaded) / float(_wTotal); }

  // Dependencies: d becomes a child of this process.
  void AddDependency(const std::shared_ptr<R2_Process>& d, bool important);
  bool HasCycle();

  virtual std::string ToString() const;
  virtual std::string TypeLabel() const { return "R2_Process"; }
  virtual std::string IdLabel() const { return "UnknownID"; }

  static double Now();  // real seconds since start-up

  std::string error;
  std::any loadedData;
  R2_ProcessStatus _status = R2_ProcessStatus::Idle;
  int32_t _wSelfLoaded = 0, _wSelfTotal = 0;
  int32_t _wLoaded = 0, _wTotal = 0;
  engine::Event<> _onStart;
  engine::Event<float> _onProgress;
  engine::Event<const std::string&> _onError;
  engine::Event<const std::any&> _onComplete;
  double _lastProgressTime = 0;
  bool _locked = false;
  std::vector<std::weak_ptr<R2_Process>> _parents;
  std::vector<std::pair<std::shared_ptr<R2_Process>, bool>> _children;  // child, important

 protected:
  void RecomputeWeights();
};
