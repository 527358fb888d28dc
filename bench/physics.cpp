// Physics step cost of a world shaped like a run's: one vehicle (chassis, two wheels on wheel
// joints, driver head and body on hinges), a 13-plank bridge (14 hinges), 17 loose boxes, all on
// a chain road: 35 dynamic bodies, 18 joints, sleeping off, 8/3 iterations, 0.02 s steps.
// Raw Box2D is the floor; ours adds transform sync, break checks and contact delivery.
// (The raw case includes Box2D directly: it measures the library, not the bridge.)
//
// The run's own world: BM_RunWorldStep/0 steps a raw Box2D copy of the physics world of a real
// run (its vehicle, joints, live road segments with their chain edges, bridge, items and
// sensors, taken 20 s into the run), BM_RunWorldStep/1 steps that run's world through our
// bridge. The goal is ours ≤ 1.3 × raw.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RunningGame.h"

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

// --- The run's own world ----------------------------------------------------------------------

/// A raw copy of a live Box2D world: its bodies with their fixtures and the joints between them
/// (wheel, revolute, weld and distance joints, the kinds a run builds). `skipped` counts the
/// joints of any other kind.
std::unique_ptr<b2World> CloneWorld(const b2World& src, int& skipped) {
  auto out = std::make_unique<b2World>(src.GetGravity());
  out->SetAllowSleeping(src.GetAllowSleeping());
  out->SetWarmStarting(src.GetWarmStarting());
  out->SetContinuousPhysics(src.GetContinuousPhysics());
  std::unordered_map<const b2Body*, b2Body*> bodies;
  for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef d;
    d.type = b->GetType();
    d.position = b->GetPosition();
    d.angle = b->GetAngle();
    d.linearVelocity = b->GetLinearVelocity();
    d.angularVelocity = b->GetAngularVelocity();
    d.linearDamping = b->GetLinearDamping();
    d.angularDamping = b->GetAngularDamping();
    d.allowSleep = b->IsSleepingAllowed();
    d.awake = b->IsAwake();
    d.fixedRotation = b->IsFixedRotation();
    d.bullet = b->IsBullet();
    d.enabled = b->IsEnabled();
    d.gravityScale = b->GetGravityScale();
    b2Body* copy = out->CreateBody(&d);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
    if (b->GetType() == b2_dynamicBody) {
      b2MassData mass;  // the bridge may set masses of its own (a rigidbody's mass)
      b->GetMassData(&mass);
      copy->SetMassData(&mass);
    }
    bodies[b] = copy;
  }
  skipped = 0;
  for (const b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
    // Box2D 2.4 has no const body getters on joints.
    b2Body* a = bodies.at(const_cast<b2Joint*>(j)->GetBodyA());
    b2Body* b = bodies.at(const_cast<b2Joint*>(j)->GetBodyB());
    switch (j->GetType()) {
      case e_wheelJoint: {
        const auto* w = static_cast<const b2WheelJoint*>(j);
        b2WheelJointDef d;
        d.bodyA = a;
        d.bodyB = b;
        d.collideConnected = w->GetCollideConnected();
        d.localAnchorA = w->GetLocalAnchorA();
        d.localAnchorB = w->GetLocalAnchorB();
        d.localAxisA = w->GetLocalAxisA();
        d.enableLimit = w->IsLimitEnabled();
        d.lowerTranslation = w->GetLowerLimit();
        d.upperTranslation = w->GetUpperLimit();
        d.enableMotor = w->IsMotorEnabled();
        d.maxMotorTorque = w->GetMaxMotorTorque();
        d.motorSpeed = w->GetMotorSpeed();
        d.stiffness = w->GetStiffness();
        d.damping = w->GetDamping();
        out->CreateJoint(&d);
        break;
      }
      case e_revoluteJoint: {
        const auto* r = static_cast<const b2RevoluteJoint*>(j);
        b2RevoluteJointDef d;
        d.bodyA = a;
        d.bodyB = b;
        d.collideConnected = r->GetCollideConnected();
        d.localAnchorA = r->GetLocalAnchorA();
        d.localAnchorB = r->GetLocalAnchorB();
        d.referenceAngle = r->GetReferenceAngle();
        d.enableLimit = r->IsLimitEnabled();
        d.lowerAngle = r->GetLowerLimit();
        d.upperAngle = r->GetUpperLimit();
        d.enableMotor = r->IsMotorEnabled();
        d.motorSpeed = r->GetMotorSpeed();
        d.maxMotorTorque = r->GetMaxMotorTorque();
        out->CreateJoint(&d);
        break;
      }
      case e_weldJoint: {
        const auto* w = static_cast<const b2WeldJoint*>(j);
        b2WeldJointDef d;
        d.bodyA = a;
        d.bodyB = b;
        d.collideConnected = w->GetCollideConnected();
        d.localAnchorA = w->GetLocalAnchorA();
        d.localAnchorB = w->GetLocalAnchorB();
        d.referenceAngle = w->GetReferenceAngle();
        d.stiffness = w->GetStiffness();
        d.damping = w->GetDamping();
        out->CreateJoint(&d);
        break;
      }
      case e_distanceJoint: {
        const auto* w = static_cast<const b2DistanceJoint*>(j);
        b2DistanceJointDef d;
        d.bodyA = a;
        d.bodyB = b;
        d.collideConnected = w->GetCollideConnected();
        d.localAnchorA = w->GetLocalAnchorA();
        d.localAnchorB = w->GetLocalAnchorB();
        d.length = w->GetLength();
        d.minLength = w->GetMinLength();
        d.maxLength = w->GetMaxLength();
        d.stiffness = w->GetStiffness();
        d.damping = w->GetDamping();
        out->CreateJoint(&d);
        break;
      }
      default: ++skipped; break;
    }
  }
  return out;
}

/// Bodies, chain edges (children of all fixtures) and sensor fixtures of a world.
void CountWorld(benchmark::State& state, const b2World& w) {
  int fixtures = 0, children = 0, sensors = 0;
  for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      ++fixtures;
      children += f->GetShape()->GetChildCount();
      sensors += f->IsSensor() ? 1 : 0;
    }
  }
  state.counters["bodies"] = w.GetBodyCount();
  state.counters["joints"] = w.GetJointCount();
  state.counters["fixtures"] = fixtures;
  state.counters["shape_children"] = children;
  state.counters["sensors"] = sensors;
  state.counters["contacts"] = w.GetContactCount();
}

void BM_RunWorldStep(benchmark::State& state) {
  const bool ours = state.range(0) == 1;
  // 20 s into the run: two live segments with their items, the vehicle at speed.
  velmora_bench::RunningGame game(ours ? "physics-ours" : "physics-raw", false, 20 * 60);
  vengine::PhysicsWorld* pw = vengine::PhysicsWorld::Find(vengine::World::Current());
  if (!game.inRun() || !pw) {
    state.SkipWithError(("the run did not start; stopped in " + game.procedure()).c_str());
    return;
  }
  if (ours) {
    for (auto _ : state) {
      pw->FixedStep(kDt);
      benchmark::ClobberMemory();
    }
    CountWorld(state, pw->impl().world);
    return;
  }
  int skipped = 0;
  std::unique_ptr<b2World> raw = CloneWorld(pw->impl().world, skipped);
  for (auto _ : state) {
    raw->Step(kDt, 8, 3);
    benchmark::ClobberMemory();
  }
  CountWorld(state, *raw);
  state.counters["joints_not_copied"] = skipped;
}
// 500 steps: 10 s of driving from the same moment of the same run.
BENCHMARK(BM_RunWorldStep)->Arg(0)->Arg(1)->Iterations(500)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
