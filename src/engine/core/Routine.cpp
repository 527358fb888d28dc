/*
 * Runs coroutines as cooperative routines: a wait writes its condition into the promise of the
 * outermost routine, and the runner polls that promise in its phases and resumes the innermost
 * suspended one. Nested routines pass control straight to each other through the handles their
 * await_suspend returns, so the runner holds one entry per nest. Stopping or finishing only marks
 * an entry; Collect destroys marked frames once no routine is running.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"

namespace vengine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  p.finished = true;
  // A nested routine hands control straight back to its awaiter, which becomes the leaf again. An
  // outermost one stays suspended here, so the runner can still read finished before Collect
  // destroys the frame.
  if (p.parent) {
    p.root->leaf = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

// The exception stops here and the routine goes on to its final suspend, so an awaiting parent
// resumes as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("Routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("Routine ended by an unknown exception");
  }
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  auto& child = _handle.promise();
  child.parent = awaiting;
  // Taken over from the awaiter, so at any nesting depth the wait state lands on the promise the
  // runner's entry points to.
  child.root = awaiting.promise().root;
  child.root->leaf = _handle;
  return _handle;
}

void WaitInstruction::await_suspend(Routine::Handle h) const {
  auto* root = h.promise().root;
  root->leaf = h;
  root->wait = kind;
  // Take the predicate over: the awaitable may be destroyed more than once (see the header).
  if (predicate) {
    root->predicate = std::move(*predicate);
    delete predicate;
    predicate = nullptr;
  } else {
    root->predicate = nullptr;
  }
  // Lets ResumeFramePhase skip the routine until the frame count moves on; without it NextFrame
  // could resume in the very frame it was awaited.
  root->suspendFrame = Time::frameCount();
  switch (kind) {
    case RoutineWait::Scaled: root->until = Time::time() + seconds; break;
    case RoutineWait::Realtime: root->until = Time::unscaledTime() + seconds; break;
    default: root->until = 0.0f; break;
  }
}

// ---------------------------------------------------------------------------------------------
// RoutineRunner

RoutineRunner::~RoutineRunner() {
  for (auto& e : _entries) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
  if (!routine.valid() || routine.done()) return {};
  Entry entry;
  entry.id = _nextId++;
  entry.owner = owner;
  entry.handle = routine.release();
  entry.handle.promise().leaf = entry.handle;
  _entries.push_back(entry);
  const RoutineHandle handle{entry.id};
  ResumeEntry(_entries.size() - 1);
  Collect();
  return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  for (auto& e : _entries) {
    if (e.id == handle.id) e.stopped = true;
  }
  Collect();
}

void RoutineRunner::StopAll(const Component* owner) {
  for (auto& e : _entries) {
    if (e.owner == owner) e.stopped = true;
  }
  Collect();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

int RoutineRunner::Count() const {
  return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineRunner::IsReady(const Routine::promise_type& root, RoutineWait phase) const {
  if (phase == RoutineWait::EndOfFrame) return root.wait == RoutineWait::EndOfFrame;
  if (phase == RoutineWait::FixedUpdate) return root.wait == RoutineWait::FixedUpdate;
  switch (root.wait) {
    case RoutineWait::EndOfFrame:
    case RoutineWait::FixedUpdate: return false;
    case RoutineWait::None: return true;
    case RoutineWait::Scaled: return Time::time() >= root.until;
    case RoutineWait::Realtime: return Time::unscaledTime() >= root.until;
    case RoutineWait::Predicate: return !root.predicate || root.predicate();
    default: return false;
  }
}

void RoutineRunner::ResumeEntry(std::size_t index) {
  // The handle is copied, and the entry indexed afresh afterwards, because the routine may start
  // others and a growing vector would invalidate a reference.
  Routine::Handle root = _entries[index].handle;
  auto& p = root.promise();
  p.wait = RoutineWait::None;
  // While the depth is above 0 Collect does nothing, so a running frame survives being stopped and
  // the indices of the resume loops stay valid.
  ++_depth;
  p.leaf.resume();
  --_depth;
  _entries[index].stopped = _entries[index].stopped || p.finished;
}

void RoutineRunner::ResumeFramePhase() {
  // Routines started during the loop are left out; Start has already run them to their first
  // suspension.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
    auto& e = _entries[i];
    // A routine that suspended during this frame waits at least until the next one.
    if (e.stopped || e.handle.promise().suspendFrame >= Time::frameCount()) continue;
    if (IsReady(e.handle.promise(), RoutineWait::None)) ResumeEntry(i);
  }
  Collect();
}

void RoutineRunner::ResumeEndOfFrame() {
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
    auto& e = _entries[i];
    // No frame check here, so a routine that began this wait during the current frame resumes in
    // the same one.
    if (!e.stopped && IsReady(e.handle.promise(), RoutineWait::EndOfFrame)) ResumeEntry(i);
  }
  Collect();
}

void RoutineRunner::ResumeAfterFixedStep() {
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
    auto& e = _entries[i];
    if (!e.stopped && IsReady(e.handle.promise(), RoutineWait::FixedUpdate)) ResumeEntry(i);
  }
  Collect();
}

void RoutineRunner::Collect() {
  if (_depth > 0) return;
  auto it = std::remove_if(_entries.begin(), _entries.end(), [](Entry& e) {
    if (!e.stopped) return false;
    if (e.handle) e.handle.destroy();
    e.handle = {};
    return true;
  });
  _entries.erase(it, _entries.end());
}

}  // namespace vengine
