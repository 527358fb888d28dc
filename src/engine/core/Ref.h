#pragma once
// A non-owning reference to a scene object or component that knows when its target is gone.
// Scene objects and components are owned by the World and destroyed at the end of a frame;
// anything that keeps a pointer across frames keeps a Ref instead.

#include <memory>

namespace vengine {

/// Shared by an object and every Ref to it; the object resets it when it is destroyed.
using LifeToken = std::shared_ptr<const bool>;

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  template <typename U>
  Ref(U* target)  // NOLINT: implicit, like a pointer
      : _ptr(target), _alive(target ? target->lifeToken() : std::weak_ptr<const bool>{}) {}
  template <typename U>
  Ref(const Ref<U>& other) : _ptr(other.get()), _alive(other.token()) {}  // NOLINT

  T* get() const { return _alive.expired() ? nullptr : _ptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }
  const std::weak_ptr<const bool>& token() const { return _alive; }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<const bool> _alive;
};

}  // namespace vengine
