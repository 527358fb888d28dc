#pragma once
// Hands work from other threads to the main thread. Any thread may Enqueue; the registered
// dispatcher drains the queue once per frame, under one re-entrant lock, so an item enqueued
// by an item of the same drain runs in that drain too.

#include <deque>
#include <functional>
#include <mutex>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vengine {

class MainThreadDispatcher : public Component {
 public:
  /// The registered dispatcher. Throws std::runtime_error when none is registered or it is gone.
  static MainThreadDispatcher& Instance();
  static bool Exists();

  /// Enqueues a task (a callable returning a Routine, started on the dispatcher's object) or an
  /// action (a callable returning void, run once inside the drain).
  template <typename F>
  static void Enqueue(F&& f) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, Routine>) {
      EnqueueItem([task = std::forward<F>(f)](MainThreadDispatcher& d) mutable { d.StartRoutine(task()); });
    } else {
      EnqueueItem([action = std::forward<F>(f)](MainThreadDispatcher& d) mutable {
        d.StartRoutine(RunOnce(std::function<void()>(std::move(action))));
      });
    }
  }

  /// Items waiting for the next drain.
  static std::size_t PendingCount();

 protected:
  void Awake() override;
  void Update() override;

 private:
  using Item = std::function<void(MainThreadDispatcher&)>;
  static void EnqueueItem(Item item);
  static Routine RunOnce(std::function<void()> action);

  static std::recursive_mutex& Lock();
  static std::deque<Item>& Queue();
  static inline Ref<MainThreadDispatcher> s_instance;
};

}  // namespace vengine
