#pragma once
// Process-wide pool of reusable reference objects (event arguments, analytics parameter
// dictionaries, pooled-object wrappers), one free list per concrete type.
//
// Ownership: an object returned by `Acquire<T>()` belongs to the caller until the caller hands
// it to `Release` (or to a service that documents taking it over, such as `EventBus::Fire`).
// Released objects belong to the pool; `ClearAll` deletes them. `ReferencePtr<T>` is the RAII
// form: a unique pointer whose deleter releases to the pool instead of deleting.
//
// All operations are thread-safe. `IReference::Clear` runs under the pool's (re-entrant) lock,
// so a `Clear` may itself release nested references.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace vengine {

/// An object the reference pool can recycle. `Clear` must put every field back to its initial
/// value so that a reused object carries nothing of its previous use.
class IReference {
 public:
  virtual ~IReference() = default;
  virtual void Clear() = 0;
};

/// Counters of one type's pool.
struct ReferencePoolInfo {
  std::type_index type = typeid(void);
  std::string typeName;
  int unusedCount = 0;     ///< objects waiting in the free list
  int usingCount = 0;      ///< objects handed out and not yet released
  int acquireCount = 0;    ///< calls to Acquire
  int releaseCount = 0;    ///< successful calls to Release
  int addCount = 0;        ///< objects created (by Acquire on an empty list or by Add)
  int removeCount = 0;     ///< objects deleted (by Remove or ClearAll)
};

class ReferencePool {
 public:
  /// Returns a cleared object of type T, reused from the free list or newly created.
  /// The caller owns it until it is released.
  template <typename T>
  static T* Acquire() {
    static_assert(std::is_base_of_v<IReference, T>, "T must derive from IReference");
    static_assert(std::is_default_constructible_v<T>, "T needs a constructor without arguments");
    if (IReference* reused = TakeFree(typeid(T))) return static_cast<T*>(reused);
    T* created = new T();
    NoteCreated(typeid(T), created);
    return created;
  }

  /// Clears the object and keeps it for reuse. Null is ignored. Releasing an object that is
  /// already in the pool is a caller error: it is logged and ignored (the object is kept once).
  /// An object that was not acquired from the pool is accepted and taken over.
  static void Release(IReference* reference);

  /// Pre-creates `count` objects of type T in the free list.
  template <typename T>
  static void Add(int count) {
    for (int i = 0; i < count; ++i) AddFree(typeid(T), std::make_unique<T>());
  }
  /// Deletes up to `count` free objects of type T.
  template <typename T>
  static void Remove(int count) {
    RemoveFree(typeid(T), count);
  }
  /// Deletes every free object of type T.
  template <typename T>
  static void RemoveAll() {
    RemoveFree(typeid(T), -1);
  }

  /// Deletes every free object of every type and forgets all counters. Objects still in use stay
  /// owned by their holders; releasing them later starts new counters.
  static void ClearAll();

  template <typename T>
  static ReferencePoolInfo GetInfo() {
    return GetInfo(typeid(T));
  }
  static ReferencePoolInfo GetInfo(std::type_index type);
  static std::vector<ReferencePoolInfo> GetAllInfos();
  /// Number of types with a pool.
  static int Count();

 private:
  static IReference* TakeFree(std::type_index type);
  static void NoteCreated(std::type_index type, IReference* created);
  static void AddFree(std::type_index type, std::unique_ptr<IReference> reference);
  static void RemoveFree(std::type_index type, int count);
};

/// Deleter that hands the object back to the reference pool.
struct ReferenceReleaser {
  void operator()(IReference* reference) const { ReferencePool::Release(reference); }
};

/// Owning pointer to a pooled object; going out of scope releases it to the pool.
template <typename T>
using ReferencePtr = std::unique_ptr<T, ReferenceReleaser>;

/// Acquires an object of type T wrapped in a `ReferencePtr`.
template <typename T>
ReferencePtr<T> AcquireReference() {
  return ReferencePtr<T>(ReferencePool::Acquire<T>());
}

}  // namespace vengine
