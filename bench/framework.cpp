// Costs of the framework services on the per-frame path: pooled event arguments through the
// queued bus, reference pool round trips, tween manager updates, object pool spawn/unspawn.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/TweenManager.h"
#include "engine/framework/EventBus.h"
#include "engine/framework/ObjectPoolManager.h"
#include "engine/framework/ReferencePool.h"

namespace {

using namespace vengine;

struct BenchEventArgs final : GameEventArgs {
  int value = 0;
  int Id() const override { return EventIdOf<BenchEventArgs>(); }
  void Clear() override { value = 0; }
};

void BM_ReferencePoolRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    auto* e = ReferencePool::Acquire<BenchEventArgs>();
    benchmark::DoNotOptimize(e);
    ReferencePool::Release(e);
  }
}
BENCHMARK(BM_ReferencePoolRoundTrip);

// One frame: N events fired, then delivered to 4 handlers each.
void BM_EventBusFrame(benchmark::State& state) {
  EventBus bus;
  long long sum = 0;
  std::vector<Subscription> subs;
  for (int i = 0; i < 4; ++i) {
    subs.push_back(bus.Subscribe<BenchEventArgs>([&sum](const EventSender&, const BenchEventArgs& e) { sum += e.value; }));
  }
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      auto* e = ReferencePool::Acquire<BenchEventArgs>();
      e->value = i;
      bus.Fire(i, e);
    }
    bus.Update(0.016f, 0.016f);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventBusFrame)->Arg(4)->Arg(64);

// One frame of N live float tweens (infinite yoyo loops so none finishes).
void BM_TweenManagerFrame(benchmark::State& state) {
  TweenManager tweens;
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) tweens.To(&values[static_cast<size_t>(i)], 1.0f, 1.0f)->SetLoops(-1, LoopType::Yoyo);
  for (auto _ : state) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenManagerFrame)->Arg(16)->Arg(256);

struct BenchItem final : ObjectBase {
  void Release(bool) override {}
};

// Spawn and unspawn through a pool of 64 road items.
void BM_ObjectPoolSpawnUnspawn(benchmark::State& state) {
  ObjectPoolManager manager;
  auto* pool = manager.CreateSingleSpawnObjectPool<BenchItem>("Road", 64, 60.0f);
  std::vector<int> targets(64);
  for (int& t : targets) {
    auto* item = ReferencePool::Acquire<BenchItem>();
    item->Initialize("", &t);
    pool->Register(item, false);
  }
  for (auto _ : state) {
    BenchItem* item = pool->Spawn();
    benchmark::DoNotOptimize(item);
    pool->Unspawn(item);
  }
}
BENCHMARK(BM_ObjectPoolSpawnUnspawn);

}  // namespace
