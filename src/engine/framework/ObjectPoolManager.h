#pragma once
// The framework object-pool service: named pools of reusable items, each item wrapping one
// target (a scene object, a handle). The scene pools of road items and signs drive it.
//
// [SECTION] ObjectBase      the item a pool keeps
// [SECTION] ObjectPoolBase  one pool (untyped core) and ObjectPool<T> (typed front)
// [SECTION] ObjectPoolManager
//
// Ownership: `Register` hands an item to the pool (items normally come from the reference pool,
// e.g. `ReferencePool::Acquire<MyItem>()`). When the pool lets an item go (expired, over
// capacity, `ReleaseObject`, destroy, shutdown) it calls the item's `Release(isShutdown)` — where
// the item frees its target — and then returns the item to the reference pool.
//
// Time: the manager keeps its own real-time clock, advanced by `Update`'s real elapsed seconds
// (unaffected by the game time scale). Last-use times and expiry are measured on it.
// Main thread only.

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/framework/ReferencePool.h"

namespace vengine {

// =============================================================================================
// [SECTION] ObjectBase
// =============================================================================================

class ObjectBase : public IReference {
 public:
  /// Binds the item to its target. Call once after acquiring, before `Register`.
  void Initialize(std::string name, void* target, bool locked = false, int priority = 0);

  const std::string& Name() const { return _name; }
  void* Target() const { return _target; }
  /// A locked item is never released automatically.
  bool Locked() const { return _locked; }
  void SetLocked(bool locked) { _locked = locked; }
  /// Lower priorities are released first when a pool is over capacity.
  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  /// Seconds on the manager's real-time clock when the item was last spawned or unspawned.
  double LastUseTime() const { return _lastUseTime; }

  /// Extra veto on automatic release (default: may be released).
  virtual bool CustomCanReleaseFlag() const { return true; }
  virtual void OnSpawn() {}
  virtual void OnUnspawn() {}
  /// The pool lets the item go: free the target. `isShutdown` is true when the whole pool
  /// service is shutting down (a destroyed pool also passes true: every item goes at once).
  virtual void Release(bool isShutdown) = 0;

  /// Derived classes that override must call this too.
  void Clear() override;

 private:
  friend class ObjectPoolBase;
  std::string _name;
  void* _target = nullptr;
  bool _locked = false;
  int _priority = 0;
  double _lastUseTime = 0.0;
};

/// A read-only view of one item, for debugging panels and tests.
struct ObjectInfo {
  std::string name;
  bool locked = false;
  bool customCanReleaseFlag = true;
  int priority = 0;
  double lastUseTime = 0.0;
  int spawnCount = 0;
  bool IsInUse() const { return spawnCount > 0; }
};

// =============================================================================================
// [SECTION] ObjectPoolBase / ObjectPool<T>
// =============================================================================================

class ObjectPoolManager;

class ObjectPoolBase {
 public:
  static constexpr int kDefaultCapacity = INT_MAX;
  static constexpr float kDefaultExpireTime = FLT_MAX;

  virtual ~ObjectPoolBase();
  ObjectPoolBase(const ObjectPoolBase&) = delete;
  ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

  const std::string& Name() const { return _name; }
  /// "<item type>.<name>" (or just the item type for an unnamed pool).
  std::string FullName() const;
  std::type_index ObjectType() const { return _objectType; }
  bool AllowMultiSpawn() const { return _allowMultiSpawn; }
  int Count() const { return static_cast<int>(_entries.size()); }
  /// Items that could be released now (unused, unlocked, not vetoed).
  int CanReleaseCount() const;

  int Capacity() const { return _capacity; }
  /// Changing the capacity releases what is over it at once.
  void SetCapacity(int capacity);
  float ExpireTime() const { return _expireTime; }
  /// Changing the expire time releases what has expired at once.
  void SetExpireTime(float seconds);
  /// Seconds between automatic releases in `Update` (default: the expire time).
  float AutoReleaseInterval() const { return _autoReleaseInterval; }
  void SetAutoReleaseInterval(float seconds) { _autoReleaseInterval = seconds; }
  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }

  /// Hands `item` to the pool, spawned (in use) or free. Returns false, logs and leaves the item
  /// with the caller when it is null, has no target, or its target is already registered.
  bool Register(ObjectBase* item, bool spawned);
  /// Whether `Spawn(name)` would return an item.
  bool CanSpawn(std::string_view name = "") const;
  /// An item named `name` that may be spawned (a free one; in a multi-spawn pool any), marked in
  /// use; null when there is none. The pool keeps owning it.
  ObjectBase* SpawnObject(std::string_view name = "");
  /// Marks the item of `target` free again. Unknown targets and items not in use are logged.
  void Unspawn(const void* target);
  void Unspawn(const ObjectBase* item) { Unspawn(item ? item->Target() : nullptr); }
  void SetLocked(const void* target, bool locked);
  void SetPriority(const void* target, int priority);
  /// Releases the item of `target` if it is not in use. Returns whether it was released.
  bool ReleaseObject(const void* target);

  /// Releases expired items, then as many more as the pool is over capacity (lowest priority,
  /// longest unused first). Items in use, locked or vetoed are never released.
  void Release();
  /// Releases expired items, then more until `toReleaseCount` have gone.
  void Release(int toReleaseCount);
  /// Releases every item that could be released.
  void ReleaseAllUnused();

  std::vector<ObjectInfo> GetAllObjectInfos() const;

 protected:
  ObjectPoolBase(std::type_index objectType, std::string name, bool allowMultiSpawn, int capacity,
                 float expireTime, int priority, const double* clock);

 private:
  friend class ObjectPoolManager;
  struct Entry {
    ReferencePtr<ObjectBase> item;
    int spawnCount = 0;
  };
  bool CanRelease(const Entry& e) const;
  void ReleaseEntry(const void* target, bool isShutdown);
  void Update(float elapseSeconds, float realElapseSeconds);
  void Shutdown();
  double Now() const { return *_clock; }

  std::type_index _objectType;
  std::string _name;
  bool _allowMultiSpawn;
  int _capacity;
  float _expireTime;
  float _autoReleaseInterval;
  int _priority;
  const double* _clock;
  float _autoReleaseTime = 0.0f;
  bool _destroyed = false;
  // Registration order is kept so that spawning and releasing are deterministic.
  std::vector<const void*> _order;
  std::unordered_map<const void*, Entry> _entries;
};

template <typename T>
class ObjectPool final : public ObjectPoolBase {
 public:
  bool Register(T* item, bool spawned) { return ObjectPoolBase::Register(item, spawned); }
  T* Spawn(std::string_view name = "") { return static_cast<T*>(SpawnObject(name)); }

 private:
  friend class ObjectPoolManager;
  using ObjectPoolBase::ObjectPoolBase;
};

// =============================================================================================
// [SECTION] ObjectPoolManager
// =============================================================================================

class ObjectPoolManager {
 public:
  ObjectPoolManager() = default;
  ~ObjectPoolManager();
  ObjectPoolManager(const ObjectPoolManager&) = delete;
  ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

  /// Creates a pool whose items are spawned by one user at a time. Returns null (and logs) when a
  /// pool of that item type and name exists already.
  template <typename T>
  ObjectPool<T>* CreateSingleSpawnObjectPool(std::string name = "", int capacity = ObjectPoolBase::kDefaultCapacity,
                                             float expireTime = ObjectPoolBase::kDefaultExpireTime,
                                             int priority = 0) {
    return CreatePool<T>(std::move(name), false, capacity, expireTime, priority);
  }
  /// Creates a pool whose items may be spawned by several users at once.
  template <typename T>
  ObjectPool<T>* CreateMultiSpawnObjectPool(std::string name = "", int capacity = ObjectPoolBase::kDefaultCapacity,
                                            float expireTime = ObjectPoolBase::kDefaultExpireTime,
                                            int priority = 0) {
    return CreatePool<T>(std::move(name), true, capacity, expireTime, priority);
  }

  template <typename T>
  bool HasObjectPool(std::string_view name = "") const {
    return Find(typeid(T), name) != nullptr;
  }
  template <typename T>
  ObjectPool<T>* GetObjectPool(std::string_view name = "") const {
    return static_cast<ObjectPool<T>*>(Find(typeid(T), name));
  }
  ObjectPoolBase* GetObjectPool(std::type_index objectType, std::string_view name = "") const {
    return Find(objectType, name);
  }
  /// Every pool, in creation order, or by descending priority when `sortByPriority`.
  std::vector<ObjectPoolBase*> GetAllObjectPools(bool sortByPriority = false) const;
  int Count() const;

  /// Destroys the pool of item type T named `name`, releasing every item (`Release(true)`).
  template <typename T>
  bool DestroyObjectPool(std::string_view name) {
    return DestroyObjectPool(Find(typeid(T), name));
  }
  /// Destroys every pool whose item type is T. Returns how many went.
  template <typename T>
  int DestroyObjectPool() {
    return DestroyObjectPoolsOfType(typeid(T));
  }
  bool DestroyObjectPool(ObjectPoolBase* pool);
  int DestroyObjectPoolsOfType(std::type_index objectType);

  /// `Release()` on every pool.
  void Release();
  /// `ReleaseAllUnused()` on every pool.
  void ReleaseAllUnused();

  /// Advances the real-time clock and lets each pool release what it should.
  void Update(float elapseSeconds, float realElapseSeconds);
  /// Releases every item of every pool (`Release(true)`) and destroys all pools.
  void Shutdown();

  /// Seconds of real time accumulated by `Update`.
  double RealTime() const { return _realTime; }

 private:
  template <typename T>
  ObjectPool<T>* CreatePool(std::string name, bool multi, int capacity, float expireTime, int priority) {
    static_assert(std::is_base_of_v<ObjectBase, T>, "pool items derive from ObjectBase");
    if (!CanCreate(typeid(T), name)) return nullptr;
    auto pool = std::shared_ptr<ObjectPool<T>>(
        new ObjectPool<T>(typeid(T), std::move(name), multi, capacity, expireTime, priority, &_realTime));
    ObjectPool<T>* raw = pool.get();
    _pools.push_back(std::move(pool));
    return raw;
  }
  bool CanCreate(std::type_index objectType, const std::string& name) const;
  ObjectPoolBase* Find(std::type_index objectType, std::string_view name) const;

  double _realTime = 0.0;
  // Shared so that a pool destroyed while the manager iterates stays valid until the pass ends.
  std::vector<std::shared_ptr<ObjectPoolBase>> _pools;
};

}  // namespace vengine
