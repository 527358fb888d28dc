// One physics step of the driven vehicle on two live road segments: the game's step (the
// vehicle's parts and probes, the bridge's pose sync and contact delivery, Box2D) against raw
// Box2D stepping the very same bodies and joints. The vehicle drives with gas held and is put
// back at its start every 200 steps, so both measure the same stretch of road.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/vehicle/BreakablePartController.h"
#include "game/vehicle/VehicleEntity.h"
#include "game/vehicle/VehicleTemplate.h"
#include "game/vehicle/VehicleTestRig.h"
#include "game/world/BridgeController.h"
#include "game/world/Ground.h"
#include "game/world/GroundController.h"

namespace {

struct Scene {
  vengine::World world;
  std::unique_ptr<vengine::PhysicsWorld> physics = std::make_unique<vengine::PhysicsWorld>(world);
  Velmora::VehicleEntity* vehicle = nullptr;
  Velmora::GroundController* ground = nullptr;
  std::vector<std::pair<vengine::Rigidbody2D*, vengine::Vector2>> start;

  Scene() {
    vengine::Physics2D::IgnoreLayerCollision(vengine::Physics2D::kPlayerLayer, vengine::Physics2D::kPlayerLayer);
    vengine::SceneObject* root = world.CreateObject("Road");
    root->AddComponent<Velmora::BridgeController>();
    ground = root->AddComponent<Velmora::GroundController>();
    Velmora::GroundSettings settings;  // map 1
    settings.segmentCount = 2;
    settings.coefA = 3.0f;
    settings.coefB = 0.12f;
    settings.coefD = settings.coefE = 1.0f;
    settings.coefF = 0.002f;
    ground->SetSettings(settings);
    ground->SetGroundParent(root);
    ground->Init();
    std::string error;
    auto data = Velmora::PrepareShippedVehicle(1, false, error);
    vengine::SceneObject* car = Velmora::VehicleTemplate::BuildFromFile(world, data->_templateName, error);
    data->SetPosition({0.0f, 3.0f, 0.0f});
    vehicle = car->AddComponent<Velmora::VehicleEntity>();
    vehicle->OnInit({});
    vehicle->OnShow(std::any(std::static_pointer_cast<Velmora::EntityData>(data)));
    // The loose pieces stay on (the resets below would otherwise shake them off) so both cases
    // step the same bodies and joints.
    car->GetComponent<Velmora::BreakablePartController>()->Init({{1, 1, 1e12f, 3}, {2, 1, 1e12f, 3}});
    data->_fuelConsumptionPerSecond = 0.0f;
    ground->SetFollower(car);
    for (int i = 0; i < 120; ++i) world.Tick(0.02f);  // land and settle
    // The second segment is laid once the vehicle passes the middle of the first; then no more.
    car->transform().SetPosition(vengine::Vector3{ground->spawnList().front()->RightPos().x * 0.5f + 1.0f, 8.0f, 0.0f});
    for (int i = 0; i < 150; ++i) world.Tick(0.02f);
    ground->SetAdvancePredicate([] { return false; });
    vehicle->Gas();
    for (vengine::Rigidbody2D* rb : car->GetComponentsInChildren<vengine::Rigidbody2D>()) start.emplace_back(rb, rb->position());
  }

  void Reset() {
    for (auto& [rb, p] : start) {
      rb->SetPosition(p);
      rb->SetRotation(0.0f);
      rb->SetVelocity({});
      rb->SetAngularVelocity(0.0f);
    }
  }
};

void BM_VehicleStep_Game(benchmark::State& state) {
  Scene s;
  int n = 0;
  for (auto _ : state) {
    s.world.Tick(0.02f);  // one frame with exactly one physics step
    if (++n % 200 == 0) {
      state.PauseTiming();
      s.Reset();
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = s.physics->BodyCount();
  state.counters["joints"] = s.physics->JointCount();
  state.counters["segments"] = static_cast<double>(s.ground->spawnList().size());
}
BENCHMARK(BM_VehicleStep_Game)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_VehicleStep_RawBox2D(benchmark::State& state) {
  Scene s;
  b2World& raw = s.physics->impl().world;
  raw.SetContactListener(nullptr);  // nothing of ours inside the step
  int n = 0;
  for (auto _ : state) {
    raw.Step(0.02f, 8, 3);
    if (++n % 200 == 0) {
      state.PauseTiming();
      s.Reset();
      s.world.Tick(0.0f);
      state.ResumeTiming();
    }
  }
  raw.SetContactListener(&s.physics->impl());
  state.counters["bodies"] = s.physics->BodyCount();
  state.counters["joints"] = s.physics->JointCount();
}
BENCHMARK(BM_VehicleStep_RawBox2D)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
