#pragma once
// A component's link to the physics world that serves it; reads as null once that world is gone.

#include <memory>

namespace vengine {

class PhysicsWorld;

class PhysicsWorldRef {
 public:
  PhysicsWorldRef() = default;
  PhysicsWorldRef(PhysicsWorld* world);  // NOLINT: assigned like a pointer
  PhysicsWorldRef(std::nullptr_t) {}     // NOLINT
  PhysicsWorld* get() const { return _alive.expired() ? nullptr : _world; }
  PhysicsWorld* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  PhysicsWorld* _world = nullptr;
  std::weak_ptr<const bool> _alive;
};

}  // namespace vengine
