// Costs of the ad and analytics paths that run during play: one custom event through the
// façade into the Firebase file backend, the interstitial pacing question, and a rewarded ad's
// whole round trip through the simulated SDK's thread and the main-thread dispatcher.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "game/ads/InterstitialAdDisplayConditions.h"
#include "game/ads/TradPlusAdManager.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/analytics/FirebaseAnalysisManager.h"
#include "game/app/GameEntry.h"
#include "support/ScratchDir.h"

namespace {

// The world, component and file backend are built before the loop, so an iteration times only
// building one parameter set and sending it. The world is never ticked, so work left for a later
// frame would not be counted.
void BM_CustomEventToFirebaseFile(benchmark::State& state) {
  const vengine::test::ScratchDir scratch("velmora-bench-ads");
  const std::filesystem::path dir = scratch.Path();
  vengine::World world;
  auto* root = world.CreateObject("Root");
  auto* analysis = root->AddComponent<Velmora::AnalysisComponent>();
  analysis->AddAnalysisManager(std::make_unique<Velmora::FirebaseAnalysisManager>(nullptr, dir / "events.jsonl"));
  for (auto _ : state) {
    Velmora::AnalysisParams* params = Velmora::AnalysisParams::Create();
    params->Set("CarId", "3");
    params->Set("CustomPara", "1");
    Velmora::AnalysisExtension::OnCustomEvent(*analysis, "Car_Switch", params);
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CustomEventToFirebaseFile);

void BM_InterstitialPacingQuestion(benchmark::State& state) {
  // Built once and never told of a shown ad, so the loop times the question alone.
  Velmora::InterstitialAdDisplayConditions conditions(60, 60, 2);
  for (auto _ : state) benchmark::DoNotOptimize(conditions.AreConditionsMet());
}
BENCHMARK(BM_InterstitialPacingQuestion);

void BM_RewardedRoundTrip(benchmark::State& state) {
  vengine::World world;
  world.CreateObject("Dispatcher")->AddComponent<vengine::MainThreadDispatcher>();
  Velmora::SimulatedAdSdkSettings settings;
  // Zero latency and a zero-length ad leave the thread hand-offs as the cost, not simulated
  // waiting.
  settings.LoadLatencyMs = 0;
  settings.RewardedSeconds = 0.0f;
  settings.Seed = 1;
  // Shared with the manager below, because the loop also needs it to press close.
  auto sdk = std::make_shared<Velmora::SimulatedMediationSdk>(settings);
  Velmora::AdConfig config;
  config.RewardAdIds = {"reward-0"};
  Velmora::TradPlusAdManager ads(config, std::make_shared<Velmora::DefaultAdListener>(), true, sdk);
  while (!ads.IsRewardLoaded("reward-0")) world.Tick(1.0f / 60);
  // The first load finished above, untimed. Each iteration then ends by waiting for the next load,
  // so every show starts with an ad ready.
  for (auto _ : state) {
    // The callback writes to this local by reference, so the iteration must not end before the
    // reward arrives; the ticking loop below ensures that.
    bool rewarded = false;
    ads.ShowRewardVideo("reward-0", [&] { rewarded = true; });
    sdk->PressClose();
    while (!rewarded || !ads.IsRewardLoaded("reward-0")) world.Tick(1.0f / 60);
  }
}
BENCHMARK(BM_RewardedRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

