/*
 * Keeps one process-wide queue of work and drains it from the component's Update. Queueing needs
 * only the lock, not a registered dispatcher, so early items simply wait for an Update.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace vengine {

std::recursive_mutex& MainThreadDispatcher::Lock() {
  static std::recursive_mutex m;
  return m;
}

std::deque<MainThreadDispatcher::Item>& MainThreadDispatcher::Queue() {
  static std::deque<Item> q;
  return q;
}

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  MainThreadDispatcher* d = s_instance.get();
  if (!d || d->sceneObject().isDestroyed()) {
    throw std::runtime_error(
        "Could not find the MainThreadDispatcher object. Please ensure you have added a MainThreadDispatcher "
        "to your scene.");
  }
  return *d;
}

bool MainThreadDispatcher::Exists() {
  MainThreadDispatcher* d = s_instance.get();
  return d && !d->sceneObject().isDestroyed();
}

void MainThreadDispatcher::EnqueueItem(Item item) {
  std::lock_guard lock(Lock());
  Queue().push_back(std::move(item));
}

std::size_t MainThreadDispatcher::PendingCount() {
  std::lock_guard lock(Lock());
  return Queue().size();
}

// As a routine body, the action's exceptions go to the promise's handler, which logs them, so the
// drain goes on.
Routine MainThreadDispatcher::RunOnce(std::function<void()> action) {
  action();
  co_return;
}

void MainThreadDispatcher::Awake() {
  if (!Exists()) {
    s_instance = this;
    sceneObject().DontDestroyOnLoad();
  }
}

void MainThreadDispatcher::Update() {
  std::lock_guard lock(Lock());
  auto& queue = Queue();
  while (!queue.empty()) {
    // Taken off the queue before it runs, since the item may enqueue more. The lock stays held, so
    // other threads' Enqueue waits for the drain.
    Item item = std::move(queue.front());
    queue.pop_front();
    item(*this);
  }
}

}  // namespace vengine
