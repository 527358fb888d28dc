/*
 * Routes event argument objects to handlers kept in per-id lists, either at once or through a
 * queue that Update empties. The handler table sits in a block owned by the bus and only weakly
 * referenced by each Subscription, so a Subscription can be dropped after the bus has gone.
 * Delivery copies the handler list under the table lock and calls the handlers with neither lock
 * held, so a handler may subscribe, unsubscribe or fire. The queue has its own mutex, so firing
 * never waits for the table.
 */
#include "engine/framework/EventBus.h"

#include <atomic>

#include "engine/core/Log.h"

namespace vengine {

// ---------------------------------------------------------------------------------------------
// Event ids
// ---------------------------------------------------------------------------------------------

int EventIdOfType(std::type_index type) {
  // The lock covers both the search and the insert, so two threads asking at once cannot be given
  // the same id for different types.
  static std::mutex mutex;
  static std::unordered_map<int, std::type_index> owners;
  std::lock_guard lock(mutex);
  // FNV-1a over the mangled name: stable for a build, spread over 32 bits.
  std::uint32_t hash = 2166136261u;
  for (const char* c = type.name(); *c != '\0'; ++c) {
    hash ^= static_cast<unsigned char>(*c);
    hash *= 16777619u;
  }
  int id = static_cast<int>(hash);
  // If the hash is 7 and another type owns 7, the new type takes 8; asked again, it passes 7 and
  // finds itself at 8. This works because entries are never erased.
  for (;;) {
    auto it = owners.find(id);
    if (it == owners.end()) {
      owners.emplace(id, type);
      return id;
    }
    if (it->second == type) return id;
    ++id;  // collision with another type: take the next free id
  }
}

// ---------------------------------------------------------------------------------------------
// Subscriptions
// ---------------------------------------------------------------------------------------------

struct Subscription::Shared {
  // Held by shared pointer so that a delivery's snapshot keeps the handler in existence when it is
  // unsubscribed, even while it is running.
  struct Entry {
    EventHandlerToken token;
    EventHandler handler;
    // Atomic because Deliver reads it without holding the mutex.
    std::atomic<bool> alive{true};
  };
  mutable std::recursive_mutex mutex;
  std::unordered_map<int, std::vector<std::shared_ptr<Entry>>> handlers;
  // Starts at 1, which leaves 0 to mean "no subscription" in an empty Subscription.
  EventHandlerToken nextToken = 1;

  bool Remove(int id, EventHandlerToken token) {
    std::lock_guard lock(mutex);
    auto it = handlers.find(id);
    if (it == handlers.end()) return false;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
      if ((*e)->token == token) {
        (*e)->alive = false;
        // The flag is cleared before the erase, so a delivery already under way skips this entry.
        // Erasing the map node ends the life of `list`, so nothing may touch it afterwards.
        list.erase(e);
        if (list.empty()) handlers.erase(it);
        return true;
      }
    }
    return false;
  }
};

Subscription::Subscription(Subscription&& other) noexcept
    : _bus(std::move(other._bus)), _id(other._id), _token(other._token) {
  // Emptying the source keeps its destructor from unsubscribing the handler that has just moved
  // here.
  other._bus.reset();
  other._token = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // The handler held so far must be unsubscribed first, or it would stay on the bus with nothing
    // left to remove it.
    Reset();
    _bus = std::move(other._bus);
    _id = other._id;
    _token = other._token;
    other._bus.reset();
    other._token = 0;
  }
  return *this;
}

void Subscription::Reset() {
  // The result of Remove is ignored, since the handler may already have been taken off through
  // Unsubscribe or Shutdown.
  if (auto bus = _bus.lock()) bus->Remove(_id, _token);
  _bus.reset();
  _token = 0;
}

void Subscription::Detach() {
  _bus.reset();
  _token = 0;
}

bool Subscription::IsActive() const {
  auto bus = _bus.lock();
  if (!bus) return false;
  std::lock_guard lock(bus->mutex);
  auto it = bus->handlers.find(_id);
  if (it == bus->handlers.end()) return false;
  // A live bus is not enough: the entry may have been removed by token while this object still
  // holds that token.
  for (const auto& e : it->second) {
    if (e->token == _token) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Bus
// ---------------------------------------------------------------------------------------------

EventBus::EventBus() : _shared(std::make_shared<Subscription::Shared>()) {}

EventBus::~EventBus() { Shutdown(); }

Subscription EventBus::Subscribe(int id, EventHandler handler) {
  // Calling an empty std::function throws, so it is refused here and not in the middle of a later
  // delivery.
  if (!handler) {
    Log::Errorf("EventBus: empty handler subscribed to event {}; ignored.", id);
    return Subscription();
  }
  std::lock_guard lock(_shared->mutex);
  const EventHandlerToken token = _shared->nextToken++;
  auto entry = std::make_shared<Subscription::Shared::Entry>();
  entry->token = token;
  entry->handler = std::move(handler);
  _shared->handlers[id].push_back(std::move(entry));
  return Subscription(_shared, id, token);
}

bool EventBus::Unsubscribe(int id, EventHandlerToken token) {
  if (_shared->Remove(id, token)) return true;
  Log::Warningf("EventBus: handler {} is not subscribed to event {}.", token, id);
  return false;
}

int EventBus::Count(int id) const {
  std::lock_guard lock(_shared->mutex);
  auto it = _shared->handlers.find(id);
  return it == _shared->handlers.end() ? 0 : static_cast<int>(it->second.size());
}

bool EventBus::Check(int id, EventHandlerToken token) const {
  std::lock_guard lock(_shared->mutex);
  auto it = _shared->handlers.find(id);
  if (it == _shared->handlers.end()) return false;
  for (const auto& e : it->second) {
    if (e->token == token) return true;
  }
  return false;
}

void EventBus::Fire(EventSender sender, GameEventArgs* args) {
  if (args == nullptr) {
    Log::Error("EventBus: Fire called without event arguments; ignored.");
    return;
  }
  // Wrapped before the lock is taken, so the object is still released if queuing throws.
  ReferencePtr<GameEventArgs> owned(args);
  std::lock_guard lock(_queueMutex);
  _queue.push_back(QueuedEvent{std::move(sender), std::move(owned)});
}

void EventBus::FireNow(EventSender sender, GameEventArgs* args) {
  if (args == nullptr) {
    Log::Error("EventBus: FireNow called without event arguments; ignored.");
    return;
  }
  ReferencePtr<GameEventArgs> owned(args);  // released after delivery, even if a handler throws
  Deliver(sender, *owned);
}

void EventBus::Deliver(const EventSender& sender, const GameEventArgs& args) {
  const int id = args.Id();
  // Snapshot: handlers added during delivery are not called; removed ones are skipped via `alive`.
  std::vector<std::shared_ptr<Subscription::Shared::Entry>> snapshot;
  {
    std::lock_guard lock(_shared->mutex);
    auto it = _shared->handlers.find(id);
    if (it == _shared->handlers.end()) return;
    snapshot = it->second;
  }
  // With handlers A, B and C, if A unsubscribes B, the snapshot still lists B but its flag is
  // false, so C runs next.
  for (const auto& entry : snapshot) {
    if (entry->alive) entry->handler(sender, args);
  }
}

void EventBus::Update(float, float) {
  std::vector<QueuedEvent> batch;
  {
    std::lock_guard lock(_queueMutex);
    // The swap frees the mutex before any handler runs, so a handler can call Fire without
    // deadlock. If three events are queued and one handler fires another, this call delivers three
    // and one is left waiting.
    batch.swap(_queue);
  }
  for (QueuedEvent& e : batch) {
    Deliver(e.sender, *e.args);
    e.args.reset();  // release each event as soon as its handlers have run
  }
}

int EventBus::QueuedCount() const {
  std::lock_guard lock(_queueMutex);
  return static_cast<int>(_queue.size());
}

void EventBus::Shutdown() {
  std::vector<QueuedEvent> dropped;
  {
    std::lock_guard lock(_queueMutex);
    // Moved out so that the events are released after the queue lock is dropped.
    dropped.swap(_queue);
  }
  dropped.clear();
  std::lock_guard lock(_shared->mutex);
  for (auto& [id, list] : _shared->handlers) {
    // Clearing the table alone would not stop a delivery that already holds a snapshot; the flags
    // do. A second Shutdown finds nothing to do, so the destructor may follow an explicit call.
    for (auto& e : list) e->alive = false;
  }
  _shared->handlers.clear();
}

}  // namespace vengine
