#pragma once
// A multicast callback list (a button's onClick, a slider's onValueChanged). Listeners run in
// the order they were added; a listener may add or remove listeners while it runs.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vengine {

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for RemoveListener.
  std::uint64_t AddListener(Listener listener) {
    _listeners.push_back({_nextId, std::move(listener)});
    return _nextId++;
  }
  void RemoveListener(std::uint64_t id) {
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [&](const auto& l) { return l.first == id; }),
                     _listeners.end());
  }
  void RemoveAllListeners() { _listeners.clear(); }
  int listenerCount() const { return static_cast<int>(_listeners.size()); }

  void Invoke(Args... args) const {
    const auto copy = _listeners;
    for (const auto& [id, fn] : copy) {
      if (fn) fn(args...);
    }
  }

 private:
  std::vector<std::pair<std::uint64_t, Listener>> _listeners;
  std::uint64_t _nextId = 1;
};

}  // namespace vengine
