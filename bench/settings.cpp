// Cost of the settings store's single operations on a real file in a temporary directory:
// one committed SetInt (WAL, synchronous=NORMAL), one verified GetInt, and the write latency
// distribution (p50/p99 over many writes), plus a Save() checkpoint.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/framework/settings/SecureKeyValueStore.h"
#include "support/ScratchDir.h"

namespace {


// A store holding roughly what a well-played install has: a few hundred keys.
void Populate(vengine::SecureKeyValueStore& store) {
  // Writes 20 × 10 = 200 keys, each level equal to its part number: vehicle_part_level_3_7 holds
  // 7.
  for (int vehicle = 1; vehicle <= 20; ++vehicle) {
    for (int part = 1; part <= 10; ++part) {
      store.SetInt("vehicle_part_level_" + std::to_string(vehicle) + "_" + std::to_string(part), part);
    }
  }
  store.SetString("map_unlock_list", "[1,2,3,4]");
  // Saving here keeps the populating writes out of the first Save that a benchmark measures.
  store.Save();
}

void BM_SetInt(benchmark::State& state) {
  // Declared before the store, so the store is destroyed first and its directory outlasts it.
  const vengine::test::ScratchDir dir("velmora-settings-bench");
  vengine::SecureKeyValueStore store(dir.Path());
  Populate(store);
  int value = 0;
  for (auto _ : state) {
    // The value rises on each pass, so no write repeats what is already stored.
    if (!store.SetInt("currency_1", ++value)) state.SkipWithError("SetInt failed");
  }
}
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  const vengine::test::ScratchDir dir("velmora-settings-bench");
  vengine::SecureKeyValueStore store(dir.Path());
  Populate(store);
  // Populate does not write this key, so it has to be set for the timed read to find a value.
  store.SetInt("currency_1", 1250);
  for (auto _ : state) {
    auto value = store.GetInt("currency_1");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SetIntLatency(benchmark::State& state) {
  const vengine::test::ScratchDir dir("velmora-settings-bench");
  vengine::SecureKeyValueStore store(dir.Path());
  Populate(store);
  std::vector<double> micros;
  // Room for ten times the 20000 registered iterations, so push_back does not reallocate during
  // the loop.
  micros.reserve(200000);
  int value = 0;
  for (auto _ : state) {
    // Cycles through parts 1 to 10 of vehicle 3, keys that Populate already created, so these are
    // updates and not inserts. A value of 13 gives part 4.
    const std::string key = "vehicle_part_level_3_" + std::to_string(value % 10 + 1);
    ++value;
    // The key is built before the clock starts, leaving only SetInt inside the sample.
    auto start = std::chrono::steady_clock::now();
    store.SetInt(key, value);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  // Needs sorted, non-empty samples. The index is truncated: with 20000 samples, 0.50 × 19999 =
  // 9999.5 picks index 9999, and 0.99 picks 19799.
  auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SetIntLatency)->Iterations(20000);

void BM_SaveAfterTenWrites(benchmark::State& state) {
  const vengine::test::ScratchDir dir("velmora-settings-bench");
  vengine::SecureKeyValueStore store(dir.Path());
  Populate(store);
  int value = 0;
  for (auto _ : state) {
    // The ten writes give Save new work on each pass, but pausing the timer keeps their cost out
    // of the result.
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) store.SetInt("currency_1", ++value);
    state.ResumeTiming();
    if (!store.Save()) state.SkipWithError("Save failed");
  }
}
BENCHMARK(BM_SaveAfterTenWrites)->Unit(benchmark::kMillisecond);

}  // namespace
