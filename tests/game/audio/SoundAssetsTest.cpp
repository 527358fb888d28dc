// The synthesised sounds the build generates: where they are, how long, and that each one has
// the character its name promises.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "WaveAnalysis.h"
#include "engine/audio/AudioClip.h"
#include "engine/framework/sound/SoundAssetLoader.h"
#include "game/app/AssetUtil.h"
#include "game/audio/SoundConstant.h"
#include "game/audio/SoundExtension.h"

using namespace Velmora;
using vengine::AudioClip;

namespace {

// Finds and decodes one asset. A failure at either step is recorded as a non-fatal expectation
// carrying the loader's own message, and the caller gets null. The table loops then skip to the
// next asset, while the single-sound checks stop with ASSERT_TRUE.
std::shared_ptr<AudioClip> LoadAsset(const std::string& assetName) {
  std::string error;
  const std::string path = vengine::FileSoundAssetLoader().Resolve(assetName, &error);
  EXPECT_FALSE(path.empty()) << error;
  if (path.empty()) return nullptr;
  auto clip = AudioClip::Load(path, &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// Cuts the span from `from` to `to` seconds out of a clip and scales 16-bit values to -1..1, so
// -16384 becomes -0.5. Both ends are clamped to the data size, which is why the huge default for
// `to` means "up to the end" and a window past the end comes back empty. The index is seconds
// times rate with no channel factor, so the times are right for mono clips only.
std::vector<float> Samples(const AudioClip& clip, float from = 0.0f, float to = 1e9f) {
  const auto& d = clip.data();
  const std::size_t a = std::min(d.size(), static_cast<std::size_t>(from * clip.frequency()));
  const std::size_t b = std::min(d.size(), static_cast<std::size_t>(to * clip.frequency()));
  std::vector<float> out;
  for (std::size_t i = a; i < b; ++i) out.push_back(d[i] / 32768.0f);
  return out;
}

/// Power at one frequency (Goertzel), per sample.
double ToneEnergy(const std::vector<float>& x, int rate, float hz) {
  const double w = 2.0 * std::numbers::pi * hz / rate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (float v : x) {
    const double s = v + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // Dividing by the squared length makes the result independent of the window size: a steady sine
  // of amplitude 0.5 at hz gives about 0.5 * 0.5 / 4 = 0.0625 for a short or a long window. The
  // window must hold at least one sample, as its length is the divisor.
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(x.size() * x.size());
}

double Rms(const std::vector<float>& x) {
  double s = 0.0;
  for (float v : x) s += v * v;
  return x.empty() ? 0.0 : std::sqrt(s / x.size());
}

}  // namespace

TEST(SoundAssetsTest, EveryGameSoundIsGeneratedWhereItsGroupLooksForIt) {
  struct Case {
    std::string asset;
    float seconds;
  };
  // The music lengths follow from bars and tempo: 16 bars of 4 beats at 105 bpm last 64 * 60 / 105
  // = 36.5714 s, and 20 bars at 140 bpm last 80 * 60 / 140 = 34.2857 s.
  const Case cases[] = {
      {AssetUtil::GetUISoundAsset(Constant::Sound::BtnClick), 0.06f},
      {AssetUtil::GetSoundAsset(Constant::Sound::Camera), 0.3f},
      {AssetUtil::GetSoundAsset(Constant::Sound::Engine), 1.0f},
      {AssetUtil::GetSoundAsset(Constant::Sound::EngineTurbo), 1.0f},
      {AssetUtil::GetSoundAsset(Constant::Sound::Coin), 0.7f},
      {AssetUtil::GetSoundAsset(Constant::Sound::Fuel), 0.95f},
      {AssetUtil::GetSoundAsset(Constant::Sound::Dead), 1.0f},
      {AssetUtil::GetSoundAsset(Constant::Sound::TextPopup), 0.18f},
      {AssetUtil::GetSoundAsset(Constant::Sound::Fireworks), 2.2f},
      {AssetUtil::GetSoundAsset(Constant::Sound::Upgrade), 0.9f},
      {AssetUtil::GetMusicAsset(Constant::Sound::BgmMenu), 36.5714f},
      {AssetUtil::GetMusicAsset(Constant::Sound::BgmBattle), 34.2857f},
  };
  for (const Case& c : cases) {
    auto clip = LoadAsset(c.asset);
    // LoadAsset has already recorded the failure, so the loop moves on and the remaining sounds
    // are still checked.
    if (!clip) continue;
    EXPECT_EQ(clip->channels(), 1) << c.asset;
    EXPECT_NEAR(clip->length(), c.seconds, 0.01f) << c.asset;
    const auto x = Samples(*clip);
    // Samples are compared by magnitude, so a trough of -0.8 outranks a crest of 0.5; the outer
    // fabs then turns it into a peak of 0.8.
    const float peak = std::fabs(*std::max_element(x.begin(), x.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(peak, 0.4f) << c.asset << " is audible";
    EXPECT_LT(peak, 1.0f) << c.asset << " does not clip";
  }
}

TEST(SoundAssetsTest, LoopsAreWholePeriodsAndJoinWithoutAClick) {
  // A click at the loop point is a jump from the last sample to the first that is larger than
  // the signal's ordinary sample-to-sample steps.
  struct Case {
    std::string asset;
    // An exact count, because the 0.01 s tolerance of the length test would let a loop be about
    // 220 frames off at 22050 Hz.
    std::int64_t frames;
  };
  // One beat is 22050 * 60 / 105 = 12600 frames in the menu music and 22050 * 60 / 140 = 9450 in
  // the battle music, so both tempos give loops of whole frames.
  const Case cases[] = {
      {AssetUtil::GetSoundAsset(Constant::Sound::Engine), 22050},
      {AssetUtil::GetSoundAsset(Constant::Sound::EngineTurbo), 22050},
      {AssetUtil::GetMusicAsset(Constant::Sound::BgmMenu), 16 * 4 * 12600},   // 16 bars at 105 bpm
      {AssetUtil::GetMusicAsset(Constant::Sound::BgmBattle), 20 * 4 * 9450},  // 20 bars at 140 bpm
  };
  for (const Case& c : cases) {
    auto clip = LoadAsset(c.asset);
    if (!clip) continue;
    EXPECT_EQ(clip->samples(), c.frames) << c.asset;
    const auto x = Samples(*clip);
    std::vector<float> steps;
    for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99.9th percentile is used instead of the maximum, so a few sharp attacks inside the clip
    // cannot raise the limit. An engine loop has 22049 steps; index 22026 leaves the 22 largest
    // above it.
    const float ordinary = steps[steps.size() * 999 / 1000];
    // This is the step a looping player makes when it wraps from the last sample to the first.
    const float jump = std::fabs(x.front() - x.back());
    EXPECT_LE(jump, ordinary) << c.asset << " jumps " << jump << " at the loop point; 99.9% of steps are below " << ordinary;
  }
}

TEST(SoundAssetsTest, EachSoundHasTheCharacterOfItsName) {
  {
    auto engine = LoadAsset(AssetUtil::GetSoundAsset(Constant::Sound::Engine));
    ASSERT_TRUE(engine);
    const auto x = Samples(*engine);
    EXPECT_NEAR(soundtest::Fundamental(x.data(), x.size(), engine->frequency(), 30.0f, 300.0f), 45.0f, 2.0f);
    // Harmonic-rich: the overtones carry a good part of the energy, not just the fundamental.
    double overtones = 0.0;
    // Sums the 2nd to 30th harmonics, 90 Hz up to 1350 Hz, each probed separately.
    for (int h = 2; h <= 30; ++h) overtones += ToneEnergy(x, engine->frequency(), 45.0f * h);
    EXPECT_GT(overtones, ToneEnergy(x, engine->frequency(), 45.0f));
  }
  {
    auto turbo = LoadAsset(AssetUtil::GetSoundAsset(Constant::Sound::EngineTurbo));
    ASSERT_TRUE(turbo);
    const auto x = Samples(*turbo);
    // 2000 Hz serves as a nearby reference: a tone has to stand out at 2205 Hz, so broadband noise
    // alone, which would raise both probes alike, does not pass.
    EXPECT_GT(ToneEnergy(x, turbo->frequency(), 2205.0f), 10.0 * ToneEnergy(x, turbo->frequency(), 2000.0f))
        << "the turbine whine";
  }
  {
    // Two chime tones, the lower first.
    auto coin = LoadAsset(AssetUtil::GetSoundAsset(Constant::Sound::Coin));
    ASSERT_TRUE(coin);
    const int r = coin->frequency();
    // The windows leave out 0.07 to 0.1 s, so the result does not depend on the changeover between
    // the tones. Even the short first window separates frequencies about 14 Hz apart, far finer
    // than the 330 Hz between the two.
    const auto first = Samples(*coin, 0.0f, 0.07f);
    const auto second = Samples(*coin, 0.1f, 0.3f);
    EXPECT_GT(ToneEnergy(first, r, 987.8f), 10.0 * ToneEnergy(first, r, 1318.5f));
    EXPECT_GT(ToneEnergy(second, r, 1318.5f), 3.0 * ToneEnergy(second, r, 987.8f));
  }
  {
    // Upgrade: each arpeggio note higher than the last.
    auto upgrade = LoadAsset(AssetUtil::GetSoundAsset(Constant::Sound::Upgrade));
    ASSERT_TRUE(upgrade);
    float previous = 0.0f;
    for (int note = 0; note < 4; ++note) {
      // Notes start 0.07 s apart. Each window begins 10 ms into its note and ends 5 ms before the
      // next, so note 1 is measured from 0.08 to 0.135 s and no window mixes two pitches.
      const auto x = Samples(*upgrade, 0.07f * note + 0.01f, 0.07f * note + 0.065f);
      const float hz = soundtest::Fundamental(x.data(), x.size(), upgrade->frequency(), 400.0f, 1500.0f);
      // The first note only has to be above zero. Each later one must be more than 10% higher, so
      // after 500 Hz the next has to exceed 550 Hz; a rise of one semitone, about 6%, would not
      // do.
      EXPECT_GT(hz, previous * 1.1f) << "note " << note;
      previous = hz;
    }
  }
  {
    // The crash is mostly low: a thud, not a bang.
    auto dead = LoadAsset(AssetUtil::GetSoundAsset(Constant::Sound::Dead));
    ASSERT_TRUE(dead);
    const auto x = Samples(*dead);
    double low = 0.0, high = 0.0;
    // The low band gets 17 probes and the high band 300, so the low sum has to win in spite of
    // having far fewer terms.
    for (float hz = 30.0f; hz < 200.0f; hz += 10.0f) low += ToneEnergy(x, dead->frequency(), hz);
    for (float hz = 1000.0f; hz < 4000.0f; hz += 10.0f) high += ToneEnergy(x, dead->frequency(), hz);
    EXPECT_GT(low, high);
    EXPECT_GT(Rms(Samples(*dead, 0.0f, 0.2f)), 5.0 * Rms(Samples(*dead, 0.7f, 1.0f))) << "and it dies away";
  }
  {
    // Fireworks crackle: many separate pops after the burst.
    auto fireworks = LoadAsset(AssetUtil::GetSoundAsset(Constant::Sound::Fireworks));
    ASSERT_TRUE(fireworks);
    // Only the later part of the 2.2 s clip is examined, which keeps the opening burst out of the
    // count.
    const auto tail = Samples(*fireworks, 1.2f, 2.0f);
    const auto pops = soundtest::LoudRuns(tail, fireworks->frequency(), 0.02f, 0.0f);
    EXPECT_GE(pops.size(), 8u);
  }
}
