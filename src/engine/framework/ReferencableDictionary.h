#pragma once
// A sorted dictionary that is also a reference-pool item: `Create()` takes one from the pool,
// `ReferencePool::Release` (or dropping the `ReferencePtr` from `CreateScoped()`) empties it and
// returns it. The analytics code uses the string-to-string form for event parameters.

#include <cstddef>
#include <map>
#include <optional>
#include <utility>

#include "engine/framework/ReferencePool.h"

namespace vengine {

template <typename K, typename V>
class ReferencableDictionary final : public IReference {
 public:
  using Map = std::map<K, V>;
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;

  /// An empty dictionary from the reference pool; the caller owns it until it is released.
  static ReferencableDictionary* Create() { return ReferencePool::Acquire<ReferencableDictionary>(); }
  static ReferencePtr<ReferencableDictionary> CreateScoped() {
    return ReferencePtr<ReferencableDictionary>(Create());
  }

  void Clear() override { _items.clear(); }

  /// Adds or replaces the value of `key`.
  void Set(const K& key, V value) { _items.insert_or_assign(key, std::move(value)); }
  /// Adds `key` only when it is absent; returns whether it was added.
  bool Add(const K& key, V value) { return _items.emplace(key, std::move(value)).second; }
  bool Remove(const K& key) { return _items.erase(key) != 0; }
  bool ContainsKey(const K& key) const { return _items.count(key) != 0; }
  std::optional<V> TryGet(const K& key) const {
    auto it = _items.find(key);
    if (it == _items.end()) return std::nullopt;
    return it->second;
  }
  V& operator[](const K& key) { return _items[key]; }

  std::size_t Count() const { return _items.size(); }
  bool Empty() const { return _items.empty(); }
  const Map& Items() const { return _items; }

  iterator begin() { return _items.begin(); }
  iterator end() { return _items.end(); }
  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }

 private:
  Map _items;
};

}  // namespace vengine
