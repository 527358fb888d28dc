// Physics step cost of a world shaped like a run's: one vehicle (chassis, two wheels on wheel
// joints, driver head and body on hinges), a 13-plank bridge (14 hinges), 17 loose boxes, all on
// a chain road: 35 dynamic bodies, 18 joints, sleeping off, 8/3 iterations, 0.02 s steps.
// Raw Box2D is the floor; ours adds transform sync, break checks and contact delivery.
// (The raw case includes Box2D directly: it measures the library, not the bridge.)

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace {

constexpr int kPlanks = 13;
constexpr int kBoxes = 17;
constexpr float kDt = 0.02f;

// The road: two chains with the bridge's gap (x 99 .. 119) between them, as in a run.
std::vector<b2Vec2> RoadPoints(float from, float to) {
  std::vector<b2Vec2> pts;
  for (float x = to; x >= from - 1e-3f; x -= 4.0f) pts.push_back({x, 0.0f});  // right to left: solid side up
  return pts;
}

void RawStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  b2BodyDef gd;
  b2Body* ground = world.CreateBody(&gd);
  for (auto [from, to] : {std::pair{-200.0f, 99.0f}, std::pair{119.0f, 219.0f}}) {
    const auto pts = RoadPoints(from, to);
    b2ChainShape chain;
    chain.CreateChain(pts.data(), static_cast<int>(pts.size()), {pts.front().x + 4, 0}, {pts.back().x - 4, 0});
    ground->CreateFixture(&chain, 0.0f);
  }
  auto dyn = [&](b2Vec2 p, const b2Shape& s, float density) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position = p;
    d.allowSleep = false;
    b2Body* b = world.CreateBody(&d);
    b->CreateFixture(&s, density);
    return b;
  };
  b2PolygonShape chassisShape;
  chassisShape.SetAsBox(1.2f, 0.3f);
  b2CircleShape wheelShape;
  wheelShape.m_radius = 0.4f;
  b2Body* chassis = dyn({0, 1.5f}, chassisShape, 1.0f);
  for (float x : {-0.9f, 0.9f}) {
    b2Body* wheel = dyn({x, 0.4f}, wheelShape, 1.0f);
    b2WheelJointDef wj;
    wj.Initialize(chassis, wheel, wheel->GetPosition(), {0, 1});
    wj.enableMotor = true;
    wj.motorSpeed = -6.0f;
    wj.maxMotorTorque = 50.0f;
    b2LinearStiffness(wj.stiffness, wj.damping, 4.0f, 0.7f, chassis, wheel);
    world.CreateJoint(&wj);
  }
  b2PolygonShape small;
  small.SetAsBox(0.2f, 0.3f);
  for (float y : {2.1f, 2.7f}) {
    b2Body* part = dyn({0, y}, small, 0.5f);
    b2RevoluteJointDef rj;
    rj.Initialize(chassis, part, {0, y - 0.3f});
    world.CreateJoint(&rj);
  }
  b2PolygonShape plank;
  plank.SetAsBox(0.75f, 0.125f);
  b2Body* prev = nullptr;
  for (int i = 0; i < kPlanks; ++i) {
    b2Body* p = dyn({100.0f + 1.48f * i, 0.0f}, plank, 2.0f);
    b2RevoluteJointDef rj;
    rj.Initialize(prev ? prev : ground, p, {100.0f + 1.48f * i - 0.74f, 0.0f});
    world.CreateJoint(&rj);
    prev = p;
  }
  b2RevoluteJointDef tail;
  tail.Initialize(ground, prev, prev->GetWorldPoint({0.74f, 0}));
  world.CreateJoint(&tail);
  b2PolygonShape box;
  box.SetAsBox(0.4f, 0.4f);
  for (int i = 0; i < kBoxes; ++i) dyn({10.0f + 3.0f * i, 0.4f}, box, 1.0f);
  for (int i = 0; i < 100; ++i) world.Step(kDt, 8, 3);
  for (auto _ : state) {
    world.Step(kDt, 8, 3);
    benchmark::ClobberMemory();
  }
  state.counters["contacts"] = world.GetContactCount();
  state.counters["bodies"] = world.GetBodyCount() - 1;
  state.counters["joints"] = world.GetJointCount();
}
BENCHMARK(RawStep);

struct OurScene {
  vengine::World world;
  std::unique_ptr<vengine::PhysicsWorld> physics = std::make_unique<vengine::PhysicsWorld>(world);

  vengine::Rigidbody2D* Body(vengine::Vector2 at, vengine::Transform* parent = nullptr) {
    vengine::SceneObject* o = world.CreateObject("Body", parent);
    o->transform().SetPosition(at);
    return o->AddComponent<vengine::Rigidbody2D>();
  }

  OurScene() {
    for (auto [from, to] : {std::pair{-200.0f, 99.0f}, std::pair{119.0f, 219.0f}}) {
      vengine::SceneObject* road = world.CreateObject("Road");
      std::vector<vengine::Vector2> pts;
      for (float x = from; x <= to + 1e-3f; x += 4.0f) pts.push_back({x, 0.0f});
      road->AddComponent<vengine::ChainCollider2D>()->SetPoints(pts);
    }

    vengine::Rigidbody2D* chassis = Body({0, 1.5f});
    chassis->sceneObject().AddComponent<vengine::BoxCollider2D>()->SetSize({2.4f, 0.6f});
    for (float x : {-0.9f, 0.9f}) {
      vengine::Rigidbody2D* wheel = Body({x, 0.4f}, &chassis->transform());
      wheel->sceneObject().AddComponent<vengine::CircleCollider2D>()->SetRadius(0.4f);
      auto* wj = chassis->sceneObject().AddComponent<vengine::WheelJoint2D>();
      wj->SetAnchor({x, -1.1f});
      wj->SetConnectedBody(wheel);
      wj->SetUseMotor(true);
      wj->SetMotor({-340.0f, 50.0f});
      wj->SetSuspension({0.7f, 4.0f, 90.0f});
    }
    for (float y : {2.1f, 2.7f}) {
      vengine::Rigidbody2D* part = Body({0, y}, &chassis->transform());
      part->sceneObject().AddComponent<vengine::BoxCollider2D>()->SetSize({0.4f, 0.6f});
      auto* h = part->sceneObject().AddComponent<vengine::HingeJoint2D>();
      h->SetAnchor({0, -0.3f});
      h->SetConnectedBody(chassis);
    }
    vengine::Rigidbody2D* prev = nullptr;
    for (int i = 0; i < kPlanks; ++i) {
      vengine::Rigidbody2D* p = Body({100.0f + 1.48f * i, 0.0f});
      p->sceneObject().AddComponent<vengine::BoxCollider2D>()->SetSize({1.5f, 0.25f});
      auto* h = p->sceneObject().AddComponent<vengine::HingeJoint2D>();
      h->SetAnchor({-0.74f, 0});
      if (prev) h->SetConnectedBody(prev);
      prev = p;
    }
    prev->sceneObject().AddComponent<vengine::HingeJoint2D>()->SetAnchor({0.74f, 0});
    for (int i = 0; i < kBoxes; ++i) {
      Body({10.0f + 3.0f * i, 0.4f})->sceneObject().AddComponent<vengine::BoxCollider2D>()->SetSize({0.8f, 0.8f});
    }
    for (int i = 0; i < 100; ++i) world.Tick(kDt);
  }
};

void OurFixedStep(benchmark::State& state) {
  OurScene scene;
  for (auto _ : state) {
    scene.physics->FixedStep(kDt);
    benchmark::ClobberMemory();
  }
  state.counters["contacts"] = scene.physics->ContactCount();
  state.counters["bodies"] = scene.physics->BodyCount();
  state.counters["joints"] = scene.physics->JointCount();
}
BENCHMARK(OurFixedStep);
void OurRawInner(benchmark::State& state) {
  OurScene scene;
  for (auto _ : state) {
    scene.physics->impl().world.Step(kDt, 8, 3);
  }
}
BENCHMARK(OurRawInner);

void OurWorldTick(benchmark::State& state) {
  OurScene scene;
  for (auto _ : state) {
    scene.world.Tick(kDt);  // one frame with exactly one fixed step
    benchmark::ClobberMemory();
  }
}
BENCHMARK(OurWorldTick);

}  // namespace
