#pragma once
// Owns every started routine and resumes them in the World's routine phases.

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace vengine {

class Component;

class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  /// Takes the routine, runs it to its first suspension and keeps it if it is not done.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;

  /// Resumes the routines whose wait of the given phase kind is over.
  void ResumeFramePhase();
  void ResumeEndOfFrame();
  void ResumeAfterFixedStep();

  int Count() const;

 private:
  struct Entry {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    Routine::Handle handle;
    bool stopped = false;
  };
  bool IsReady(const Routine::promise_type& root, RoutineWait phase) const;
  void ResumeEntry(std::size_t index);
  void Collect();

  std::vector<Entry> _entries;
  std::uint64_t _nextId = 1;
  int _depth = 0;  // > 0 while a routine runs: stopped entries are destroyed only after it
};

}  // namespace vengine
