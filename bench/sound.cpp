// Sound module costs: starting and stopping a full frame's worth of sounds, decoding the
// music, and the sizes of the generated sound assets (as counters).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundManager.h"
#include "game/app/AssetUtil.h"
#include "game/audio/SoundExtension.h"
#include "game/audio/VelmoraSoundAgentHelper.h"
#include "game/audio/VelmoraSoundGroups.h"

namespace {

// Sounds are played through a null audio device, so the first benchmark needs no audio hardware.
// Each of its iterations starts 32 sounds, stops them by the ids it got back, and ticks the world
// once so the next iteration can use the agents again. The other two benchmarks work on the
// generated audio files directly, one decoding a track and one adding up file sizes.
void BM_StartAndStop32SoundsInOneFrame(benchmark::State& state) {
  vengine::AudioDevice::Open({"null", ""});
  vengine::World world;
  vengine::SoundManager sound(world);
  Velmora::AddVelmoraSoundGroups(sound);
  // The group's size matches the 32 ids, so a full batch can be active together.
  sound.AddSoundGroup("Bench", 32);
  const std::string coin = Velmora::AssetUtil::GetSoundAsset("coin");
  std::vector<int> ids(32);
  sound.PlaySound(coin, "Bench");  // decode once, outside the measurement
  world.Tick(1.0f / 60.0f);
  for (auto _ : state) {
    for (int& id : ids) id = sound.PlaySound(coin, "Bench", 30);
    for (int id : ids) sound.StopSound(id);
    world.Tick(1.0f / 60.0f);  // the agents hand themselves back
  }
  // One item is a start and stop pair, and its rate includes a share of the tick.
  state.SetItemsProcessed(state.iterations() * 32);
  vengine::AudioDevice::Close();
}
BENCHMARK(BM_StartAndStop32SoundsInOneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DecodeMenuMusic(benchmark::State& state) {
  const std::string path = std::string(VELMORA_GENERATED_ASSETS) + "/Audio/Music/bgm_menu.ogg";
  for (auto _ : state) {
    // Emptying the cache forces Load to decode the file again on every pass.
    vengine::AudioClip::ClearCache();
    benchmark::DoNotOptimize(vengine::AudioClip::Load(path));
  }
}
BENCHMARK(BM_DecodeMenuMusic)->Unit(benchmark::kMillisecond);

void BM_GeneratedSoundAssetBytes(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Audio";
  double total = 0.0;
  for (auto _ : state) {
    // Reset on each pass so that repeated scans do not add up.
    total = 0.0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || e.path().extension() != ".ogg") continue;
      const double bytes = static_cast<double>(e.file_size());
      // The counter is named after the file without its extension, bgm_menu.ogg becoming bgm_menu.
      // Files with the same stem in different folders share a counter, though the total includes
      // both.
      state.counters[e.path().stem().string()] = bytes;
      total += bytes;
    }
  }
  state.counters["total"] = total;
}
// One pass is enough because the result is the sizes, not the time.
BENCHMARK(BM_GeneratedSoundAssetBytes)->Iterations(1);

}  // namespace
