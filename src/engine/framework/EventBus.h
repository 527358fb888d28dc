#pragma once
// The game's event bus: handlers subscribe per event id; `Fire` queues an event (any thread) and
// `Update` delivers the queue on the main thread once per frame, in firing order; `FireNow`
// delivers at once (main thread only).
//
// Ownership of the argument object: from `Fire`/`FireNow` on, the bus owns it. When every
// handler has run it is released to the reference pool (which clears it). Handlers must not keep
// the object or refer into its payload after they return.
//
// Delivery rules:
//   - events fired while the queue is being delivered wait for the next `Update`;
//   - a handler subscribed during a delivery does not get the event being delivered;
//   - a handler unsubscribed during a delivery (by itself or another handler) gets nothing more,
//     not even the rest of the current event.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/framework/ReferencePool.h"

namespace vengine {

/// Base of every event-argument class; also a reference-pool item.
class GameEventArgs : public IReference {
 public:
  virtual int Id() const = 0;
};

/// A unique 32-bit id per type, computed once per type from a hash of its run-time type
/// identity. Ids are unique among all types asked for in this process (a hash collision moves the
/// later type to the next free id). Never store or send the value: it differs between builds.
int EventIdOfType(std::type_index type);

template <typename T>
int EventIdOf() {
  static const int id = EventIdOfType(typeid(T));
  return id;
}

/// Who fired an event: a component pointer, an int, or empty. Listeners should use the payload.
using EventSender = std::any;
using EventHandler = std::function<void(const EventSender& sender, const GameEventArgs& e)>;
using EventHandlerToken = std::uint64_t;

class EventBus;

/// A subscription that unsubscribes when destroyed. Movable, not copyable. Outliving the bus is
/// safe (destroying it then does nothing).
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  /// Unsubscribes now (no-op when already detached or empty).
  void Reset();
  /// Forgets the subscription without unsubscribing: the handler stays for the bus's life.
  void Detach();
  bool IsActive() const;
  int EventId() const { return _id; }
  EventHandlerToken Token() const { return _token; }

 private:
  friend class EventBus;
  struct Shared;
  Subscription(std::weak_ptr<Shared> bus, int id, EventHandlerToken token)
      : _bus(std::move(bus)), _id(id), _token(token) {}
  std::weak_ptr<Shared> _bus;
  int _id = 0;
  EventHandlerToken _token = 0;
};

class EventBus {
 public:
  EventBus();
  ~EventBus();
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

  /// Subscribes `handler` to event `id`. The returned object unsubscribes when destroyed.
  Subscription Subscribe(int id, EventHandler handler);

  /// Typed form: the handler receives the event cast to T (id `EventIdOf<T>()`).
  template <typename T, typename F>
  Subscription Subscribe(F&& handler) {
    return Subscribe(EventIdOf<T>(), [h = std::forward<F>(handler)](const EventSender& sender, const GameEventArgs& e) {
      h(sender, static_cast<const T&>(e));
    });
  }

  /// Removes one handler; returns false (and logs a warning) when it was not subscribed.
  bool Unsubscribe(int id, EventHandlerToken token);
  /// Number of handlers subscribed to `id`.
  int Count(int id) const;
  bool Check(int id, EventHandlerToken token) const;

  /// Queues the event for the next `Update`. Takes ownership of `args`. Thread-safe.
  /// A null `args` is logged and ignored.
  void Fire(EventSender sender, GameEventArgs* args);
  void Fire(EventSender sender, ReferencePtr<GameEventArgs> args) { Fire(std::move(sender), args.release()); }

  /// Delivers the event now, then releases `args`. Takes ownership. Main thread only.
  void FireNow(EventSender sender, GameEventArgs* args);
  void FireNow(EventSender sender, ReferencePtr<GameEventArgs> args) {
    FireNow(std::move(sender), args.release());
  }

  /// Delivers everything queued before this call, in firing order. Main thread, once per frame.
  void Update(float elapseSeconds, float realElapseSeconds);

  /// Number of events waiting for delivery.
  int QueuedCount() const;

  /// Drops every subscription and releases every queued event undelivered.
  void Shutdown();

 private:
  struct QueuedEvent {
    EventSender sender;
    ReferencePtr<GameEventArgs> args;
  };
  void Deliver(const EventSender& sender, const GameEventArgs& args);

  std::shared_ptr<Subscription::Shared> _shared;
  mutable std::mutex _queueMutex;
  std::vector<QueuedEvent> _queue;
};

}  // namespace vengine
