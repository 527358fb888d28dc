/*
 * Gives each test its own World with a PhysicsWorld attached, plus builders for small scenes. The
 * builders go through Object, which sets position, tag and layer before a collider or body is
 * added. They return raw pointers that the caller does not own; tests remove things with
 * world.Destroy.
 */
#pragma once
// A World with its physics world and helpers to build small scenes; one Tick(0.02) = one step.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace vengine::testing {

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() : physics(std::make_unique<PhysicsWorld>(world)) {}
  // The matrix is static and outlives the fixture, so an ignored pair would otherwise carry over
  // into the next test, even after a failed ASSERT.
  ~PhysicsFixture() override { Physics2D::ResetCollisionMatrix(); }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Tick(0.02f);
  }

  SceneObject* Object(const std::string& name, Vector2 at, std::string tag = "Untagged", int layer = 0) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    o->SetTag(std::move(tag));
    o->SetLayer(layer);
    return o;
  }

  /// A flat (or sloped) chain from `from` to `to` in `pieces` segments on the Ground layer.
  ChainCollider2D* Road(Vector2 from, Vector2 to, int pieces = 4, const std::string& name = "Road") {
    SceneObject* o = Object(name, {0, 0}, "Ground", Physics2D::kGroundLayer);
    auto* chain = o->AddComponent<ChainCollider2D>();
    std::vector<Vector2> pts;
    // Gives pieces + 1 points: -10 to 10 in 4 pieces is -10, -5, 0, 5, 10. pieces must be above 0,
    // as it is the divisor.
    for (int i = 0; i <= pieces; ++i) pts.push_back(Vector2::Lerp(from, to, static_cast<float>(i) / pieces));
    chain->SetPoints(pts);
    return chain;
  }

  Rigidbody2D* Box(Vector2 at, Vector2 size = {1, 1}, const std::string& name = "Box", int layer = 0) {
    // The name doubles as the tag, so naming a box "Player" also tags it so.
    SceneObject* o = Object(name, at, name, layer);
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return rb;
  }

  Rigidbody2D* Ball(Vector2 at, float radius = 0.5f, const std::string& name = "Ball", int layer = 0) {
    SceneObject* o = Object(name, at, name, layer);
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return rb;
  }

  // Must stay declared before physics: members are built in this order and destroyed in reverse,
  // so the World exists for the whole life of the PhysicsWorld that was given it.
  World world;
  std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace vengine::testing
