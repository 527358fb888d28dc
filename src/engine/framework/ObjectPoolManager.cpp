/*
 * Keeps reusable items in pools, lends them out by name and lets unused ones go when they expire
 * or exceed the capacity. A pool finds an item by its target's address in _entries and walks
 * _order wherever sequence matters, so both must hold the same targets. The manager advances one
 * clock that its pools read through a pointer, then updates each pool, which releases items at its
 * interval. Item hooks may call back into pools, so counts, containers and flags are changed
 * before a hook runs.
 */
#include "engine/framework/ObjectPoolManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace vengine {

// ---------------------------------------------------------------------------------------------
// ObjectBase
// ---------------------------------------------------------------------------------------------

void ObjectBase::Initialize(std::string name, void* target, bool locked, int priority) {
  _name = std::move(name);
  _target = target;
  _locked = locked;
  _priority = priority;
  // Register overwrites this with the pool's clock.
  _lastUseTime = 0.0;
}

void ObjectBase::Clear() {
  // Drops the target pointer without freeing the target; that is the job of the item's Release,
  // which the pool calls first.
  _name.clear();
  _target = nullptr;
  _locked = false;
  _priority = 0;
  _lastUseTime = 0.0;
}

// ---------------------------------------------------------------------------------------------
// ObjectPoolBase
// ---------------------------------------------------------------------------------------------

ObjectPoolBase::ObjectPoolBase(std::type_index objectType, std::string name, bool allowMultiSpawn,
                               int capacity, float expireTime, int priority, const double* clock)
    : _objectType(objectType),
      _name(std::move(name)),
      _allowMultiSpawn(allowMultiSpawn),
      _capacity(std::max(0, capacity)),
      _expireTime(std::max(0.0f, expireTime)),
      _autoReleaseInterval(std::max(0.0f, expireTime)),
      _priority(priority),
      _clock(clock) {}

// Does nothing after DestroyObjectPool, which has already emptied the pool.
ObjectPoolBase::~ObjectPoolBase() { Shutdown(); }

std::string ObjectPoolBase::FullName() const {
  std::string type = ReadableTypeName(_objectType);
  return _name.empty() ? type : type + "." + _name;
}

bool ObjectPoolBase::CanRelease(const Entry& e) const {
  // Every release except shutdown passes this test. The custom flag is asked last, so an item in
  // use or locked never has its override called.
  return e.spawnCount == 0 && !e.item->Locked() && e.item->CustomCanReleaseFlag();
}

int ObjectPoolBase::CanReleaseCount() const {
  int n = 0;
  for (const auto& [target, e] : _entries) n += CanRelease(e) ? 1 : 0;
  return n;
}

void ObjectPoolBase::SetCapacity(int capacity) {
  capacity = std::max(0, capacity);
  if (_capacity == capacity) return;
  _capacity = capacity;
  // Runs the full release, so expired items go too, even when the capacity was raised.
  Release();
}

void ObjectPoolBase::SetExpireTime(float seconds) {
  seconds = std::max(0.0f, seconds);
  if (_expireTime == seconds) return;
  // The automatic release interval keeps its own value; only the constructor derives it from the
  // expire time.
  _expireTime = seconds;
  Release();
}

bool ObjectPoolBase::Register(ObjectBase* item, bool spawned) {
  if (item == nullptr) {
    Log::Errorf("ObjectPool '{}': cannot register a null item.", FullName());
    return false;
  }
  if (item->Target() == nullptr) {
    Log::Errorf("ObjectPool '{}': item '{}' has no target; initialise it before registering.", FullName(),
                item->Name());
    return false;
  }
  // The target's address is the key, so two items cannot share one target even under different
  // names.
  if (_entries.count(item->Target()) != 0) {
    Log::Errorf("ObjectPool '{}': target of item '{}' is registered already.", FullName(), item->Name());
    return false;
  }
  // Expiry counts from registration for an item that is never spawned.
  item->_lastUseTime = Now();
  Entry entry;
  // Ownership passes only here, after all the checks, which is why a refused item still belongs to
  // the caller.
  entry.item.reset(item);
  entry.spawnCount = spawned ? 1 : 0;
  const void* target = item->Target();
  _entries.emplace(target, std::move(entry));
  // The capacity is not enforced here; a surplus stays until the next release.
  _order.push_back(target);
  if (spawned) item->OnSpawn();
  return true;
}

bool ObjectPoolBase::CanSpawn(std::string_view name) const {
  for (const void* target : _order) {
    const Entry& e = _entries.at(target);
    if (e.item->Name() == name && (_allowMultiSpawn || e.spawnCount == 0)) return true;
  }
  return false;
}

// Takes the first match in registration order, not the most recently used. Apart from the changes
// to the item, the test must stay the same as in CanSpawn.
ObjectBase* ObjectPoolBase::SpawnObject(std::string_view name) {
  for (const void* target : _order) {
    Entry& e = _entries.at(target);
    if (e.item->Name() == name && (_allowMultiSpawn || e.spawnCount == 0)) {
      // Counts users rather than setting a flag: an item spawned twice in a multi-spawn pool needs
      // two Unspawn calls before it can be released. Raised before OnSpawn, so a release asked for
      // inside the hook finds the item in use.
      e.spawnCount++;
      e.item->_lastUseTime = Now();
      ObjectBase* item = e.item.get();
      item->OnSpawn();
      return item;
    }
  }
  return nullptr;
}

void ObjectPoolBase::Unspawn(const void* target) {
  auto it = _entries.find(target);
  if (target == nullptr || it == _entries.end()) {
    Log::Errorf("ObjectPool '{}': cannot unspawn an object that is not in the pool.", FullName());
    return;
  }
  Entry& e = it->second;
  if (e.spawnCount == 0) {
    Log::Errorf("ObjectPool '{}': item '{}' is not in use; unspawn ignored.", FullName(), e.item->Name());
    return;
  }
  e.spawnCount--;
  // Restarts the expiry period from the moment of return. The item stays in the pool even when
  // over capacity, until a release pass picks it.
  e.item->_lastUseTime = Now();
  e.item->OnUnspawn();
}

void ObjectPoolBase::SetLocked(const void* target, bool locked) {
  auto it = _entries.find(target);
  if (it == _entries.end()) {
    Log::Errorf("ObjectPool '{}': cannot lock an object that is not in the pool.", FullName());
    return;
  }
  // Unlocking releases nothing by itself; the item merely becomes a candidate for the next pass.
  it->second.item->SetLocked(locked);
}

void ObjectPoolBase::SetPriority(const void* target, int priority) {
  auto it = _entries.find(target);
  if (it == _entries.end()) {
    Log::Errorf("ObjectPool '{}': cannot set the priority of an object that is not in the pool.", FullName());
    return;
  }
  it->second.item->SetPriority(priority);
}

bool ObjectPoolBase::ReleaseObject(const void* target) {
  auto it = _entries.find(target);
  if (it == _entries.end()) {
    Log::Errorf("ObjectPool '{}': cannot release an object that is not in the pool.", FullName());
    return false;
  }
  // A refusal here is an ordinary outcome and is not logged, unlike an unknown target.
  if (!CanRelease(it->second)) return false;
  ReleaseEntry(target, false);
  return true;
}

void ObjectPoolBase::ReleaseEntry(const void* target, bool isShutdown) {
  auto it = _entries.find(target);
  if (it == _entries.end()) return;
  // The item is moved out and both containers are updated before its Release runs, so a callback
  // finds the target gone and the local pointer keeps the item alive through the call.
  ReferencePtr<ObjectBase> item = std::move(it->second.item);
  _entries.erase(it);
  _order.erase(std::find(_order.begin(), _order.end(), target));
  item->Release(isShutdown);
  // `item` goes back to the reference pool here.
}

// With 12 items and a capacity of 10 this asks for 2. Below capacity the number is negative and
// only expired items go.
void ObjectPoolBase::Release() { Release(Count() - _capacity); }

void ObjectPoolBase::Release(int toReleaseCount) {
  _autoReleaseTime = 0.0f;
  // At time 100 with an expire time of 60 the limit is 40, and an item last used at exactly 40 has
  // expired. The default expire time puts the limit so far below zero that nothing expires.
  const double expireBefore = Now() - static_cast<double>(_expireTime);
  // Targets are collected first because ReleaseEntry changes _order, which must not happen while
  // it is being walked.
  std::vector<const void*> expired;
  std::vector<const void*> others;
  for (const void* target : _order) {
    const Entry& e = _entries.at(target);
    if (!CanRelease(e)) continue;
    (e.item->LastUseTime() <= expireBefore ? expired : others).push_back(target);
  }
  for (const void* target : expired) ReleaseEntry(target, false);
  // Expired items count towards the request: if 2 were asked for and 1 expired, one more goes; if
  // 3 expired, none does.
  int remaining = toReleaseCount - static_cast<int>(expired.size());
  if (remaining <= 0) return;
  // A stable sort leaves items with equal priority and last use in registration order.
  std::stable_sort(others.begin(), others.end(), [this](const void* a, const void* b) {
    const ObjectBase& x = *_entries.at(a).item;
    const ObjectBase& y = *_entries.at(b).item;
    if (x.Priority() != y.Priority()) return x.Priority() < y.Priority();
    return x.LastUseTime() < y.LastUseTime();
  });
  for (const void* target : others) {
    if (remaining-- <= 0) break;
    ReleaseEntry(target, false);
  }
}

void ObjectPoolBase::ReleaseAllUnused() {
  // Restarts the automatic interval, as Release does.
  _autoReleaseTime = 0.0f;
  std::vector<const void*> candidates;
  for (const void* target : _order) {
    if (CanRelease(_entries.at(target))) candidates.push_back(target);
  }
  for (const void* target : candidates) ReleaseEntry(target, false);
}

std::vector<ObjectInfo> ObjectPoolBase::GetAllObjectInfos() const {
  std::vector<ObjectInfo> infos;
  infos.reserve(_order.size());
  for (const void* target : _order) {
    const Entry& e = _entries.at(target);
    infos.push_back(ObjectInfo{e.item->Name(), e.item->Locked(), e.item->CustomCanReleaseFlag(), e.item->Priority(),
                               e.item->LastUseTime(), e.spawnCount});
  }
  return infos;
}

void ObjectPoolBase::Update(float, float realElapseSeconds) {
  // Runs on unscaled time. Release sets the counter back to zero, and an interval of 0 releases on
  // every update.
  _autoReleaseTime += realElapseSeconds;
  if (_autoReleaseTime < _autoReleaseInterval) return;
  Release();
}

// Takes the newest item first and skips CanRelease, so items in use or locked go as well.
void ObjectPoolBase::Shutdown() {
  while (!_order.empty()) ReleaseEntry(_order.back(), true);
}

// ---------------------------------------------------------------------------------------------
// ObjectPoolManager
// ---------------------------------------------------------------------------------------------

ObjectPoolManager::~ObjectPoolManager() { Shutdown(); }

// The name must be unique only within one item type; pools of different types may share it.
bool ObjectPoolManager::CanCreate(std::type_index objectType, const std::string& name) const {
  if (Find(objectType, name) == nullptr) return true;
  Log::Errorf("ObjectPoolManager: a pool of '{}' named '{}' exists already.", ReadableTypeName(objectType), name);
  return false;
}

ObjectPoolBase* ObjectPoolManager::Find(std::type_index objectType, std::string_view name) const {
  for (const auto& pool : _pools) {
    if (!pool->_destroyed && pool->ObjectType() == objectType && pool->Name() == name) return pool.get();
  }
  return nullptr;
}

std::vector<ObjectPoolBase*> ObjectPoolManager::GetAllObjectPools(bool sortByPriority) const {
  std::vector<ObjectPoolBase*> pools;
  for (const auto& pool : _pools) {
    if (!pool->_destroyed) pools.push_back(pool.get());
  }
  if (sortByPriority) {
    // Pools of equal priority stay in creation order.
    std::stable_sort(pools.begin(), pools.end(),
                     [](const ObjectPoolBase* a, const ObjectPoolBase* b) { return a->Priority() > b->Priority(); });
  }
  return pools;
}

int ObjectPoolManager::Count() const { return static_cast<int>(GetAllObjectPools().size()); }

bool ObjectPoolManager::DestroyObjectPool(ObjectPoolBase* pool) {
  if (pool == nullptr) return false;
  auto it = std::find_if(_pools.begin(), _pools.end(), [pool](const auto& p) { return p.get() == pool; });
  // The pointer is compared by address first and read only once found in _pools, so an unknown one
  // just gives false.
  if (it == _pools.end() || pool->_destroyed) return false;
  std::shared_ptr<ObjectPoolBase> keep = *it;  // alive until its items have gone
  // Set and erased before the items go, so a callback can no longer find this pool, and a second
  // destroy of it returns false.
  keep->_destroyed = true;
  _pools.erase(it);
  keep->Shutdown();
  return true;
}

int ObjectPoolManager::DestroyObjectPoolsOfType(std::type_index objectType) {
  int destroyed = 0;
  // Walks a separate list because each destroy erases from _pools.
  for (ObjectPoolBase* pool : GetAllObjectPools()) {
    if (pool->ObjectType() == objectType && DestroyObjectPool(pool)) ++destroyed;
  }
  return destroyed;
}

void ObjectPoolManager::Release() {
  // Iterates over a copy, so callbacks may create or destroy pools. Destroyed ones are skipped by
  // their flag, and new ones wait for the next pass.
  auto pools = _pools;
  for (const auto& pool : pools) {
    if (!pool->_destroyed) pool->Release();
  }
}

void ObjectPoolManager::ReleaseAllUnused() {
  auto pools = _pools;
  for (const auto& pool : pools) {
    if (!pool->_destroyed) pool->ReleaseAllUnused();
  }
}

void ObjectPoolManager::Update(float elapseSeconds, float realElapseSeconds) {
  // Advanced before the pools run, so their expiry tests already include this frame.
  _realTime += realElapseSeconds;
  auto pools = _pools;
  for (const auto& pool : pools) {
    if (!pool->_destroyed) pool->Update(elapseSeconds, realElapseSeconds);
  }
}

// Each destroy removes the last pool from _pools, which ends the loop; pools go in reverse order
// of creation.
void ObjectPoolManager::Shutdown() {
  while (!_pools.empty()) DestroyObjectPool(_pools.back().get());
}

}  // namespace vengine
