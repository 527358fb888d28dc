/*
 * Keeps a list of callbacks by event and calls them on Fire. Connections hold a weak pointer to
 * the hub plus an id, so one that outlives the hub disconnects without touching it.
 */
#include "engine/platform/AppEvents.h"

#include <algorithm>

namespace vengine {

AppEventConnection& AppEventConnection::operator=(AppEventConnection&& o) noexcept {
  if (this != &o) {
    // Ends the subscription held so far; overwriting its id would leave it with no owner to remove
    // it.
    Disconnect();
    _hub = std::move(o._hub);
    _id = o._id;
    o._id = 0;
  }
  return *this;
}

void AppEventConnection::Disconnect() {
  if (_id == 0) return;
  if (auto hub = _hub.lock()) (*hub)->Unsubscribe(_id);
  _id = 0;
}

AppEventConnection AppEventHub::Subscribe(AppEvent event, std::function<void()> callback) {
  const std::uint64_t id = _nextId++;
  _entries.push_back({id, event, std::move(callback)});
  return AppEventConnection(_self, id);
}

void AppEventHub::Unsubscribe(std::uint64_t id) {
  _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == id; }), _entries.end());
}

void AppEventHub::Fire(AppEvent event) {
  // Ids are collected first because callbacks may change _entries. Subscribers added during this
  // call wait for the next Fire.
  std::vector<std::uint64_t> ids;
  for (const Entry& e : _entries) {
    if (e.event == event) ids.push_back(e.id);
  }
  for (std::uint64_t id : ids) {
    // Look up again: an earlier callback may have removed this one.
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == id; });
    if (it == _entries.end()) continue;
    // The copy keeps the callback alive if it unsubscribes itself or a new subscription
    // reallocates the list.
    std::function<void()> cb = it->callback;
    if (cb) cb();
  }
}

int AppEventHub::SubscriberCount(AppEvent event) const {
  return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.event == event; }));
}

}  // namespace vengine
