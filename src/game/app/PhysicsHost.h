#pragma once
// Keeps the world's physics for the life of the start scene's root object: one physics world
// per World, created before anything that has a body.

#include <memory>

#include "engine/core/Component.h"

namespace vengine {
class PhysicsWorld;
}

namespace Velmora {

class PhysicsHost : public vengine::Component {
 public:
  PhysicsHost();
  ~PhysicsHost() override;
  vengine::PhysicsWorld* Physics() const { return _physics.get(); }

 protected:
  void Awake() override;

 private:
  std::unique_ptr<vengine::PhysicsWorld> _physics;
};

}  // namespace Velmora
