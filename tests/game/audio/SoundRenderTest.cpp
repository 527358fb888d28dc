// Listens to what the sound module really plays: everything goes through OpenAL's wave driver
// into a file, which the test reads back.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SoundTestSupport.h"
#include "WaveAnalysis.h"
#include "game/app/AssetUtil.h"
#include "game/audio/SoundConstant.h"

using namespace Velmora;
using soundtest::SoundRig;

namespace {

// The deadline is in real time, because that is what sets the length of the recording. Each pass
// ticks 1/60 s but sleeps about 10 ms, so world time does not match it.
void Hold(SoundRig& rig, int milliseconds) {
  // Frames keep running while the driver plays in real time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < until) {
    rig.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The clip loops so that its own length cannot end the tone early. The 300 ms of silence
// afterwards exceeds the 0.1 s gap that LoudRuns bridges, which keeps neighbouring tones apart.
void PlayFor(SoundRig& rig, float pitch, int milliseconds) {
  vengine::PlaySoundParams p;
  p.loop = true;
  p.pitch = pitch;
  const int id = rig.sound.PlaySound(AssetUtil::GetSoundAsset(Constant::Sound::Engine), "Sound", 30, p);
  Hold(rig, milliseconds);
  rig.sound.StopSound(id);
  Hold(rig, 300);
}

}  // namespace

TEST(SoundRenderTest, EnginePitchRaisesTheFundamentalAndAMutedGroupIsSilent) {
  vengine::AudioDevice::Close();  // start a fresh wave file
  {
    // The inner scope destroys the rig, and with it the manager and world, before the device is
    // closed.
    SoundRig rig;
    Hold(rig, 100);
    PlayFor(rig, 1.0f, 500);
    PlayFor(rig, 1.5f, 500);
    rig.sound.GetSoundGroup("Sound")->SetMute(true);
    PlayFor(rig, 1.0f, 500);  // must not be heard
    rig.sound.GetSoundGroup("Sound")->SetMute(false);
    PlayFor(rig, 1.0f, 300);  // closing marker
  }
  vengine::AudioDevice::Close();  // finishes the file
  const soundtest::WaveData wave = soundtest::ReadWave(soundtest::WaveFile());
  ASSERT_TRUE(wave.error.empty()) << wave.error;
  ASSERT_GT(wave.rate, 0);

  const auto runs = soundtest::LoudRuns(wave.mono, wave.rate, 0.01f, 0.1f);
  ASSERT_EQ(runs.size(), 3u) << "pitch 1, pitch 1.5, (muted: nothing), marker";
  auto seconds = [&](const soundtest::Run& r) { return static_cast<float>(r.end - r.begin) / wave.rate; };
  EXPECT_NEAR(seconds(runs[0]), 0.5f, 0.15f);
  EXPECT_NEAR(seconds(runs[1]), 0.5f, 0.15f);
  EXPECT_NEAR(seconds(runs[2]), 0.3f, 0.15f);
  // Expected is 0.3 s after the second tone, 0.5 s muted and 0.3 s after that, 1.1 s in all.
  // Without the muted play it would be about 0.6 s, so 0.9 separates the two cases.
  const float gapBeforeMarker = static_cast<float>(runs[2].begin - runs[1].end) / wave.rate;
  EXPECT_GT(gapBeforeMarker, 0.9f) << "the muted half second lies between them, silent";

  auto fundamental = [&](const soundtest::Run& r) {
    // Cuts 0.1 s from both ends to keep the start and stop of the tone out of the measurement. A
    // 0.5 s run leaves 0.3 s, about 13 periods at 45 Hz.
    const std::size_t skip = static_cast<std::size_t>(0.1f * wave.rate);
    const std::size_t n = std::min<std::size_t>(r.end - r.begin - 2 * skip, static_cast<std::size_t>(0.3f * wave.rate));
    return soundtest::Fundamental(wave.mono.data() + r.begin + skip, n, wave.rate, 30.0f, 300.0f);  // above the engine's slow lump
  };
  const float normal = fundamental(runs[0]);
  const float raised = fundamental(runs[1]);
  EXPECT_NEAR(normal, 45.0f, 4.0f) << "the engine idles at 45 Hz";
  // Pitch 1.5 should move 45 Hz to 67.5 Hz. Comparing the ratio keeps a small error in the base
  // frequency from counting twice.
  EXPECT_NEAR(raised / normal, 1.5f, 0.1f) << normal << " Hz -> " << raised << " Hz";

  ASSERT_TRUE(vengine::AudioDevice::Open(soundtest::WaveOptions())) << "reopens for the other tests";
}
