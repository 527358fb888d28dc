/*
 * Recycles objects through one free list per concrete type, all kept in a single process-wide
 * state behind one recursive mutex. Acquire asks TakeFree first and calls NoteCreated only when it
 * had to construct; Release clears an object and puts it back. The free lists own what they hold
 * and freeSet mirrors them by address, so a step that moves an object in or out of a list must
 * update both.
 */
#include "engine/framework/ReferencePool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace vengine {
namespace {

struct TypePool {
  std::vector<std::unique_ptr<IReference>> free;
  ReferencePoolInfo info;
};

struct PoolState {
  std::recursive_mutex mutex;
  std::unordered_map<std::type_index, TypePool> pools;
  // Every object currently in some free list, so a second release is caught before the
  // object is touched.
  std::unordered_set<const IReference*> freeSet;

  // Call with the mutex held. The returned reference survives later insertions, since
  // unordered_map does not move its elements.
  TypePool& PoolOf(std::type_index type) {
    auto it = pools.find(type);
    if (it == pools.end()) {
      it = pools.emplace(type, TypePool{}).first;
      it->second.info.type = type;
      it->second.info.typeName = ReadableTypeName(type);
    }
    return it->second;
  }
};

PoolState& State() {
  // Never destroyed: objects may be released from static destructors after main returns.
  static PoolState* state = new PoolState();
  return *state;
}

}  // namespace

// Both counters go up even when null is returned, because Acquire then constructs the object
// itself and NoteCreated adds only to addCount.
IReference* ReferencePool::TakeFree(std::type_index type) {
  PoolState& s = State();
  std::lock_guard lock(s.mutex);
  TypePool& pool = s.PoolOf(type);
  pool.info.acquireCount++;
  pool.info.usingCount++;
  if (pool.free.empty()) return nullptr;
  IReference* reference = pool.free.back().release();
  pool.free.pop_back();
  pool.info.unusedCount = static_cast<int>(pool.free.size());
  // Without this the caller's later Release would be taken for a second one and ignored.
  s.freeSet.erase(reference);
  return reference;
}

void ReferencePool::NoteCreated(std::type_index type, IReference*) {
  PoolState& s = State();
  std::lock_guard lock(s.mutex);
  s.PoolOf(type).info.addCount++;
}

void ReferencePool::Release(IReference* reference) {
  if (reference == nullptr) return;
  PoolState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.freeSet.count(reference) != 0) {
    Log::Errorf("ReferencePool: object of type '{}' released twice; the second release is ignored.",
                ReadableTypeName(typeid(*reference)));
    return;
  }
  // The dynamic type picks the pool, so an object released through a base pointer still returns to
  // the list of its own class.
  const std::type_index type = typeid(*reference);
  reference->Clear();
  TypePool& pool = s.PoolOf(type);
  pool.info.releaseCount++;
  if (pool.info.usingCount > 0) {
    pool.info.usingCount--;
  } else {
    pool.info.addCount++;  // taken over from outside the pool
  }
  s.freeSet.insert(reference);
  pool.free.emplace_back(reference);
  pool.info.unusedCount = static_cast<int>(pool.free.size());
}

void ReferencePool::AddFree(std::type_index type, std::unique_ptr<IReference> reference) {
  PoolState& s = State();
  std::lock_guard lock(s.mutex);
  TypePool& pool = s.PoolOf(type);
  pool.info.addCount++;
  s.freeSet.insert(reference.get());
  pool.free.push_back(std::move(reference));
  pool.info.unusedCount = static_cast<int>(pool.free.size());
}

// A negative count takes the whole list; a larger one is cut to its size, so 5 asked of 3 free
// objects removes 3.
void ReferencePool::RemoveFree(std::type_index type, int count) {
  // Declared outside the locked block so that it is destroyed after the lock is gone.
  std::vector<std::unique_ptr<IReference>> doomed;
  {
    PoolState& s = State();
    std::lock_guard lock(s.mutex);
    TypePool& pool = s.PoolOf(type);
    const int n = count < 0 ? static_cast<int>(pool.free.size())
                            : std::min(count, static_cast<int>(pool.free.size()));
    for (int i = 0; i < n; ++i) {
      s.freeSet.erase(pool.free.back().get());
      doomed.push_back(std::move(pool.free.back()));
      pool.free.pop_back();
    }
    pool.info.removeCount += n;
    pool.info.unusedCount = static_cast<int>(pool.free.size());
  }
  // Deleted outside the lock: a destructor may release nested references.
}

void ReferencePool::ClearAll() {
  std::vector<std::unique_ptr<IReference>> doomed;
  {
    PoolState& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& [type, pool] : s.pools) {
      for (auto& reference : pool.free) doomed.push_back(std::move(reference));
    }
    s.pools.clear();
    s.freeSet.clear();
  }
}

ReferencePoolInfo ReferencePool::GetInfo(std::type_index type) {
  PoolState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.pools.find(type);
  // A type without a pool gets zero counters and no new entry, so asking does not change Count.
  if (it == s.pools.end()) {
    ReferencePoolInfo info;
    info.type = type;
    info.typeName = ReadableTypeName(type);
    return info;
  }
  return it->second.info;
}

std::vector<ReferencePoolInfo> ReferencePool::GetAllInfos() {
  PoolState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<ReferencePoolInfo> infos;
  infos.reserve(s.pools.size());
  for (const auto& [type, pool] : s.pools) infos.push_back(pool.info);
  // The map has no defined order; sorting by name gives a stable listing.
  std::sort(infos.begin(), infos.end(),
            [](const ReferencePoolInfo& a, const ReferencePoolInfo& b) { return a.typeName < b.typeName; });
  return infos;
}

int ReferencePool::Count() {
  PoolState& s = State();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.pools.size());
}

}  // namespace vengine
