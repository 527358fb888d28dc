// Cost of one generated road segment (60 surface points): the height formula, the outline
// sampling with fill mesh and grass band, the chain fixture (with the step that takes it into the
// broad phase), and all of it through Ground together with the gold spot and the fuel can placed
// on it (their rays, pooled objects and trigger shapes).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/ObjectPoolComponent.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/GameEntry.h"
#include "game/world/FuelController.h"
#include "game/world/GoldController.h"
#include "game/world/Ground.h"
#include "game/world/SplineShape.h"

namespace {

constexpr int kPoints = 60;

std::vector<vengine::Vector3> Points(std::mt19937& rng, int pointCount) {
  std::vector<vengine::Vector3> pts;
  pts.reserve(kPoints);
  pts.push_back({0, 0, 0});
  for (int i = 1; i < kPoints; ++i) {
    const float n = static_cast<float>(pointCount + i);
    const float u = 0.9f + 0.2f * (static_cast<float>(rng()) / static_cast<float>(std::mt19937::max()));
    pts.push_back({2.0f * i, 3.0f * std::sin(0.12f * n) + 0.002f * (u * n), 0});
  }
  return pts;
}

void SegmentPoints(benchmark::State& state) {
  std::mt19937 rng(1);
  for (auto _ : state) benchmark::DoNotOptimize(Points(rng, 120));
}
BENCHMARK(SegmentPoints);

void OutlineAndFill(benchmark::State& state) {
  vengine::World world;
  vengine::SceneObject* o = world.CreateObject("Seg");
  auto* shape = o->AddComponent<Velmora::SplineShape>();
  auto* g = o->AddComponent<Velmora::Ground>();
  g->Setup(shape, nullptr, nullptr);
  std::mt19937 rng(1);
  const auto pts = Points(rng, 120);
  for (auto _ : state) {
    g->SetPoints(pts, 0.5f);
    benchmark::DoNotOptimize(shape->Bake().fillIndices.data());
  }
  state.counters["samples"] = static_cast<double>(shape->geometry().surface.size());
  state.counters["fillTriangles"] = static_cast<double>(shape->geometry().fillIndices.size() / 3);
}
BENCHMARK(OutlineAndFill);

void ChainFixture(benchmark::State& state) {
  vengine::World world;
  vengine::PhysicsWorld physics(world);
  vengine::SceneObject* o = world.CreateObject("Seg");
  auto* shape = o->AddComponent<Velmora::SplineShape>();
  auto* collider = o->AddComponent<vengine::ChainCollider2D>();
  auto* g = o->AddComponent<Velmora::Ground>();
  g->Setup(shape, collider, nullptr);
  std::mt19937 rng(1);
  g->SetPoints(Points(rng, 120), 0.5f);
  shape->Bake();
  // Each rebuild is followed by a step: Box2D's broad phase takes the new edges in then (and
  // without steps its move buffer would grow with every rebuild).
  for (auto _ : state) {
    shape->BakeCollider(*collider);
    physics.FixedStep(0.02f);
  }
  state.counters["edges"] = static_cast<double>(collider->points().size() - 1);
}
BENCHMARK(ChainFixture);

void WholeSegment(benchmark::State& state) {
  vengine::World world;
  vengine::PhysicsWorld physics(world);
  auto* services = world.CreateObject("Services");
  services->AddComponent<Velmora::GameEntry>();
  services->AddComponent<vengine::ObjectPoolComponent>();
  world.Tick(0.02f);  // the registry fills
  // One gold spot (seven coins, as a spot some way into a run holds) and one fuel can a segment.
  auto* gold = world.CreateObject("Gold")->AddComponent<Velmora::GoldController>();
  gold->distance = 60.0f;
  gold->coefficients = {0, 0, 0, 780};
  auto* fuel = world.CreateObject("Fuel")->AddComponent<Velmora::FuelController>();
  fuel->distance = 60.0f;
  fuel->startX = 30.0f;
  std::mt19937 rng(1);
  int id = 1;
  int items = 0;
  for (auto _ : state) {
    vengine::SceneObject* o = world.CreateObject("Seg");
    o->SetTag("Ground");
    o->SetLayer(vengine::Physics2D::kGroundLayer);
    auto* shape = o->AddComponent<Velmora::SplineShape>();
    auto* collider = o->AddComponent<vengine::ChainCollider2D>();
    auto* g = o->AddComponent<Velmora::Ground>();
    g->Setup(shape, collider, nullptr);
    const auto points = Points(rng, 120);
    g->SetPoints(points, 0.5f);
    g->Init(id, {0, 0, 0});
    collider->SetEnabled(true);  // what the segment's Start does
    physics.FixedStep(0.02f);
    // The placers wait 0.3 s of game time after a segment appears; the wait is not the segment's
    // cost, the frame that places the items is (it ticks this small world once).
    gold->ResetState();
    fuel->ResetState();
    const vengine::Vector3 rightEdge = points.back();
    gold->StartRoutine(gold->Generate(id, rightEdge));
    fuel->StartRoutine(fuel->Generate(id, rightEdge));
    state.PauseTiming();
    for (int i = 0; i < 14; ++i) world.Tick(0.02f);
    state.ResumeTiming();
    world.Tick(0.02f);
    world.Tick(0.02f);
    state.PauseTiming();
    items = gold->PlacedCount(id) + fuel->PlacedCount(id);
    gold->Depose(id);
    fuel->Depose(id);
    world.DestroyImmediate(o);
    ++id;
    state.ResumeTiming();
  }
  state.counters["items"] = items;
  Velmora::GameEntry::ResetForTests();
}
BENCHMARK(WholeSegment);

}  // namespace
