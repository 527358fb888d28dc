#pragma once
// The 2D physics world of one World: a frame-loop system that owns the Box2D world.
//
// Each fixed step (after the components' FixedUpdate):
//   1. scene objects moved by code since the last step teleport their bodies (transform → body)
//   2. kinematic moves (MovePosition/MoveRotation) become velocities for this step
//   3. Box2D steps with 8 velocity and 3 position iterations
//   4. dynamic and kinematic bodies write their pose back to their scene objects, parents first
//   5. joints whose reaction exceeds their break force or torque are destroyed
//   6. queued trigger and collision enter/exit records and joint breaks are delivered to the
//      enabled components of the objects involved
// Nothing is created or destroyed inside a Box2D callback: callbacks only record.
//
// Lifetime: create the physics world before any physics component of its World and keep it alive
// until they are gone; if it goes first, every component it served turns inert (no dangling body).

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace vengine {

class Rigidbody2D;
class Collider2D;
class Joint2D;
struct PhysicsWorldImpl;

class PhysicsWorld : public WorldSystem {
 public:
  /// Registers itself as a system of `world`. One physics world per World.
  explicit PhysicsWorld(World& world, Vector2 gravity = {0.0f, -9.81f});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics world serving `world`, or null.
  static PhysicsWorld* Find(const World* world);

  World& world() const { return _world; }
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  int velocityIterations() const { return _velocityIterations; }
  int positionIterations() const { return _positionIterations; }
  void SetIterations(int velocity, int position);

  void FixedStep(float dt) override;

  /// Live Box2D bodies and joints (the internal anchor body for world pins is not counted).
  int BodyCount() const;
  int JointCount() const;
  /// Live bodies whose every shape is a trigger (the shared body of loose triggers among them).
  int SensorBodyCount() const;
  /// Triggers without a rigidbody (pick-ups, gates) holding shapes, and of those the ones whose
  /// origin lies left of `x` (leak checks: nothing left behind where the road has gone).
  int StaticTriggerCount() const;
  int StaticTriggerCountLeftOf(float x) const;
  /// Box2D contacts (touching or only overlapping in the broad phase).
  int ContactCount() const;
  /// Steps taken since creation.
  std::int64_t stepCount() const { return _stepCount; }

  /// Re-applies the layer collision matrix to every collider (Physics2D calls it).
  void RefilterAll();

  PhysicsWorldImpl& impl() const { return *_impl; }
  const std::shared_ptr<const bool>& aliveToken() const { return _alive; }

 private:
  World& _world;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
  std::unique_ptr<PhysicsWorldImpl> _impl;
  int _velocityIterations = 8;
  int _positionIterations = 3;
  std::int64_t _stepCount = 0;
};

}  // namespace vengine
