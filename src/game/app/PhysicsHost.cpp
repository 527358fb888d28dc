/*
 * Creates and owns a physics world only when its World has none yet.
 */
#include "game/app/PhysicsHost.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Velmora {

// Defined here because unique_ptr needs the complete PhysicsWorld to delete it.
PhysicsHost::PhysicsHost() = default;
PhysicsHost::~PhysicsHost() = default;

void PhysicsHost::Awake() {
  if (!vengine::PhysicsWorld::Find(&world())) _physics = std::make_unique<vengine::PhysicsWorld>(world());
}

}  // namespace Velmora
