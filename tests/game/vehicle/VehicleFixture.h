/*
 * Supports vehicle tests at two levels: an IVehicle whose readings are plain fields, and a full
 * VehicleEntity built in a ticking physics world. A fixture test usually lays a road, adjusts
 * fresh vehicle data, shows the vehicle with it and then advances time in fixed steps. The layer
 * collision matrix is static state shared by all tests in the process, so the fixture changes it
 * on construction and resets it on destruction.
 */
#pragma once
// A World with physics, a flat road (a static box tagged "Ground" on the ground layer, top at
// y = 0) and helpers that build a vehicle from its shipped template with hand-made data.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/data/VehicleData.h"
#include "game/vehicle/IVehicle.h"
#include "game/vehicle/VehicleEntity.h"
#include "game/vehicle/VehicleTemplate.h"

namespace Velmora::testing {

/// A vehicle whose motion and state the test sets by hand.
class FakeVehicle : public IVehicle {
 public:
  vengine::Vector2 velocity;
  float angularVelocity = 0.0f;
  bool dead = false;
  bool onGround = true;
  int cancels = 0;
  float torque = 0.0f;
  vengine::Vector2 GetVelocity() const override { return velocity; }
  float GetAngularVelocity() const override { return angularVelocity; }
  // Sums the calls, so forces of 3 and -1 leave torque at 2; angularVelocity stays as the test set
  // it.
  void Rotate(float force) override { torque += force; }
  void CancelAngularVelocity() override { ++cancels; }
  bool IsDead() const override { return dead; }
  bool IsOnGround() const override { return onGround; }
};

// Each call makes a new object, so a test can change fields without affecting another vehicle. At
// 2 units per second the 50 units of fuel last 25 seconds.
inline std::shared_ptr<VehicleData> JeepData() {
  auto d = std::make_shared<VehicleData>(VehicleData::VehicleEntityId, 1);
  d->_templateName = "Jeep";
  d->_rotationSpeed = 150.0f;
  d->_downForce = 5.0f;
  d->_motorSpeed = 1200.0f;
  d->_maximumMotorForce = 40.0f;
  d->_motorSpeedAcceleration = 0.1f;
  d->_transmissionCoefficients = {1.0f, 0.6f};
  d->_wheelFriction = 1.0f;
  d->_wheelSize = {0.5f, 0.5f};
  d->_wheelMass = {1.0f, 1.0f};
  d->_frequency = 5.0f;
  d->_dampingRatio = 0.5f;
  d->_suspensionAngle = {90.0f, 90.0f};
  d->_wheelAnchor = -0.35f;
  d->_fuel = 50.0f;
  d->_remainFuel = 50.0f;
  d->_fuelConsumptionPerSecond = 2.0f;
  return d;
}

class VehicleFixture : public ::testing::Test {
 protected:
  VehicleFixture() : physics(std::make_unique<vengine::PhysicsWorld>(world)) {
    vengine::Physics2D::IgnoreLayerCollision(vengine::Physics2D::kPlayerLayer, vengine::Physics2D::kPlayerLayer);
  }
  ~VehicleFixture() override { vengine::Physics2D::ResetCollisionMatrix(); }

  void Frame(int frames = 1) {
    // With the fixed step of 0.02, Frame(50) simulates one second.
    for (int i = 0; i < frames; ++i) world.Tick(0.02f);
  }

  // The top lies at centre.y + height / 2, which is -1 + 1 = 0 by default. Changing only the
  // height moves the surface: a height of 4 puts it at y = 1.
  vengine::SceneObject* Ground(float width = 400.0f, std::string tag = "Ground", int layer = vengine::Physics2D::kGroundLayer,
                               vengine::Vector2 centre = {0.0f, -1.0f}, float height = 2.0f) {
    vengine::SceneObject* o = world.CreateObject("Road");
    o->SetTag(std::move(tag));
    o->SetLayer(layer);
    o->transform().SetPosition(centre);
    o->AddComponent<vengine::BoxCollider2D>()->SetSize({width, height});
    return o;
  }

  /// A Jeep shown with `data` at `at` the way the entity manager shows it.
  VehicleEntity* ShowJeep(std::shared_ptr<VehicleData> data, vengine::Vector2 at) {
    std::string error;
    vengine::SceneObject* root = VehicleTemplate::BuildFromFile(world, data->_templateName, error);
    // An ASSERT macro can't be used in a function that returns a value, so the null check below
    // does the early exit.
    EXPECT_NE(root, nullptr) << error;
    if (!root) return nullptr;
    data->SetPosition(at);
    auto* entity = root->AddComponent<VehicleEntity>();
    entity->OnInit({});
    // std::any matches on the exact stored type, so the pointer is converted to the base type
    // before it is wrapped.
    entity->OnShow(std::any(std::static_pointer_cast<EntityData>(data)));
    return entity;
  }

  // Must stay declared before physics, which is constructed from it; members are destroyed in
  // reverse order, so the world also outlives physics.
  vengine::World world;
  std::unique_ptr<vengine::PhysicsWorld> physics;
};

}  // namespace Velmora::testing
