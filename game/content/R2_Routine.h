// Content layer: the base of frame-driven routines.
//
// A routine does one asynchronous job (a download, a chunked file read, a
// content pack) over several frames. StartRoutine registers it with the
// facade's routine list; the scheduler then calls its frame hook once a
// frame (or, while canStartRoutine says no, retries starting it) until
// EndRoutine, which calls End() and with it the routine's listeners. A
// timed task may wait on it: keepWaiting answers true until it ended.
//
// Routines are shared objects: make them with std::make_shared (or the
// classes' Create functions), never on the stack.
#pragma once

#include <memory>
#include <string>

class R2_Routine : public std::enable_shared_from_this<R2_Routine> {
 public:
  virtual ~R2_Routine() = default;

  virtual bool keepWaiting() const { return !_ended; }
  virtual bool canStartRoutine() { return true; }
  virtual void OnRoutineStart() {}  // the start hook
  virtual void End();
  virtual void OnRoutineUpdate() {}  // the frame hook
  virtual std::string ToString() const { return "R2_Routine"; }

  void StartRoutine();
  void EndRoutine();

  bool _ended = false;
  bool _started = false;
  bool _willStart = false;
};
