// soundgen: synthesises every sound of the game and writes them as OGG Vorbis.
//
//   soundgen <audio output folder>   writes Music/, Sound/ and UISound/ below it
//
// [SECTION] Effects: btn_click, camera, coin, fuel, dead, text_popup, fireworks, upgrade
// [SECTION] Engine loops: engine, engine_turbo
// [SECTION] Music: bgm_menu, bgm_battle
// [SECTION] Output
//
// Everything is deterministic: each sound has its own noise seed and the encoder's stream
// serial is derived from the name, so a rebuild produces the same bytes.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OggWriter.h"
#include "Synth.h"

using namespace soundgen;

namespace {

constexpr int kEffectRate = 44100;
constexpr int kLoopRate = 22050;
constexpr float kQuality = 0.3f;

struct Sound {
  std::vector<float> samples;
  int rate;
};

Sound Finish(Mix& mix, float peak = 0.85f) {
  mix.Normalise(peak);
  return {std::move(mix.data()), mix.rate()};
}

/// Short fades at both ends so a one-shot never starts or stops with a click.
void EdgeFade(Mix& mix, float seconds = 0.004f) {
  auto& d = mix.data();
  const std::size_t n = std::min(d.size() / 2, static_cast<std::size_t>(seconds * mix.rate()));
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    d[i] *= g;
    d[d.size() - 1 - i] *= g;
  }
}

/// Runs a filter over a looping buffer: one warm-up pass, then the pass that is kept, so the
/// filter state at the loop's start equals the state at its end.
void CircularFilter(std::vector<float>& data, const std::function<float(float)>& filter) {
  for (float v : data) filter(v);
  for (float& v : data) v = filter(v);
}

// --- [SECTION] Effects --------------------------------------------------------------------

/// A bell-like tone: a few partials (the last one slightly inharmonic) with a fast attack.
void AddBell(Mix& mix, float start, float hz, float amp, float decay) {
  const int rate = mix.rate();
  const float partials[][2] = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.12f}, {4.17f, 0.08f}};
  const auto begin = static_cast<long long>(start * rate);
  const auto length = static_cast<long long>((decay * 7.0f) * rate);
  for (long long i = 0; i < length; ++i) {
    const float t = static_cast<float>(i) / rate;
    float v = 0.0f;
    for (const auto& p : partials) {
      // Higher partials die faster, as on a struck metal bar.
      v += p[1] * std::sin(kTwoPi * hz * p[0] * t) * std::exp(-t * p[0] * 0.6f / decay);
    }
    mix.Add(begin + i, amp * v * AttackDecay(t, 0.002f, decay));
  }
}

Sound BtnClick() {
  Mix mix(static_cast<std::size_t>(0.06f * kEffectRate), kEffectRate, false);
  Noise noise(11);
  OnePole hp(3000.0f, kEffectRate);
  for (std::size_t i = 0; i < mix.frames(); ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    const float tick = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.012f);
    const float snap = hp.High(noise.Bipolar()) * std::exp(-t / 0.0015f);
    mix.Add(static_cast<long long>(i), 0.7f * tick + 0.5f * snap);
  }
  EdgeFade(mix, 0.002f);
  return Finish(mix, 0.7f);
}

Sound Camera() {
  // Shutter: the blades open with a sharp click, close with a second, lower one 90 ms later.
  Mix mix(static_cast<std::size_t>(0.3f * kEffectRate), kEffectRate, false);
  Noise noise(23);
  auto click = [&](float start, float pingHz, float amp) {
    OnePole hp(2500.0f, kEffectRate);
    BandPass body(pingHz, 6.0f, kEffectRate);
    const auto begin = static_cast<long long>(start * kEffectRate);
    for (int i = 0; i < static_cast<int>(0.09f * kEffectRate); ++i) {
      const float t = static_cast<float>(i) / kEffectRate;
      const float n = noise.Bipolar();
      const float v = hp.High(n) * std::exp(-t / 0.002f) + 3.0f * body.Process(n) * std::exp(-t / 0.012f);
      mix.Add(begin + i, amp * v);
    }
  };
  click(0.005f, 3200.0f, 1.0f);
  // A short spring whirr between the clicks.
  BandPass whirr(900.0f, 3.0f, kEffectRate);
  for (int i = 0; i < static_cast<int>(0.08f * kEffectRate); ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    mix.Add(static_cast<long long>(0.012f * kEffectRate) + i,
            0.25f * whirr.Process(noise.Bipolar()) * std::sin(std::numbers::pi_v<float> * t / 0.08f));
  }
  click(0.095f, 2400.0f, 1.2f);
  EdgeFade(mix);
  return Finish(mix, 0.8f);
}

Sound Coin() {
  // Two bright bell tones a fourth apart: B5 then E6.
  Mix mix(static_cast<std::size_t>(0.7f * kEffectRate), kEffectRate, false);
  AddBell(mix, 0.0f, MidiToHz(83), 0.6f, 0.09f);
  AddBell(mix, 0.075f, MidiToHz(88), 0.8f, 0.16f);
  EdgeFade(mix);
  return Finish(mix);
}

Sound Fuel() {
  // Glugs from a can: bubbles whose resonance rises as the tank fills, over a soft pour.
  Mix mix(static_cast<std::size_t>(0.95f * kEffectRate), kEffectRate, false);
  Noise noise(37);
  constexpr int kBubbles = 8;
  float start = 0.01f;
  for (int b = 0; b < kBubbles; ++b) {
    const float base = 180.0f + 55.0f * b + noise.Range(-15.0f, 15.0f);
    const float amp = 0.9f - 0.05f * b;
    const auto begin = static_cast<long long>(start * kEffectRate);
    double phase = 0.0;
    for (int i = 0; i < static_cast<int>(0.22f * kEffectRate); ++i) {
      const float t = static_cast<float>(i) / kEffectRate;
      const float hz = base * (1.0f + 0.9f * std::min(t / 0.05f, 1.0f));  // a bubble's pitch rises as it closes
      phase += hz / kEffectRate;
      mix.Add(begin + i, amp * std::sin(kTwoPi * static_cast<float>(phase)) * AttackDecay(t, 0.004f, 0.03f));
    }
    start += 0.1f + noise.Range(-0.015f, 0.015f);
  }
  OnePole lp(700.0f, kEffectRate);
  for (std::size_t i = 0; i < mix.frames(); ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    const float bed = std::min(t / 0.1f, 1.0f) * std::min((0.95f - t) / 0.15f, 1.0f);
    mix.Add(static_cast<long long>(i), 0.12f * lp.Low(noise.Bipolar()) * bed);
  }
  EdgeFade(mix);
  return Finish(mix, 0.8f);
}

Sound Dead() {
  // Crash: a low body thud falling in pitch, a burst of dull noise and a few crunches.
  Mix mix(static_cast<std::size_t>(1.0f * kEffectRate), kEffectRate, false);
  Noise noise(41);
  double phase = 0.0;
  OnePole lp(600.0f, kEffectRate);
  OnePole lp2(600.0f, kEffectRate);
  for (std::size_t i = 0; i < mix.frames(); ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    const float hz = 35.0f + 60.0f * std::exp(-t / 0.08f);
    phase += hz / kEffectRate;
    const float thud = std::sin(kTwoPi * static_cast<float>(phase)) * AttackDecay(t, 0.003f, 0.22f);
    const float dull = lp2.Low(lp.Low(noise.Bipolar())) * AttackDecay(t, 0.001f, 0.12f);
    mix.Add(static_cast<long long>(i), 1.0f * thud + 1.6f * dull);
  }
  for (int c = 0; c < 6; ++c) {
    const float at = noise.Range(0.0f, 0.18f);
    BandPass crunch(noise.Range(1200.0f, 3500.0f), 4.0f, kEffectRate);
    const auto begin = static_cast<long long>(at * kEffectRate);
    for (int i = 0; i < static_cast<int>(0.07f * kEffectRate); ++i) {
      const float t = static_cast<float>(i) / kEffectRate;
      mix.Add(begin + i, 0.5f * crunch.Process(noise.Bipolar()) * std::exp(-t / 0.01f));
    }
  }
  EdgeFade(mix);
  return Finish(mix, 0.9f);
}

Sound TextPopup() {
  // A soft upward blip.
  Mix mix(static_cast<std::size_t>(0.18f * kEffectRate), kEffectRate, false);
  double phase = 0.0;
  for (std::size_t i = 0; i < mix.frames(); ++i) {
    const float t = static_cast<float>(i) / kEffectRate;
    const float hz = 520.0f + 640.0f * std::min(t / 0.08f, 1.0f);
    phase += hz / kEffectRate;
    const float p = kTwoPi * static_cast<float>(phase);
    mix.Add(static_cast<long long>(i), (std::sin(p) + 0.25f * std::sin(2.0f * p)) * AttackDecay(t, 0.006f, 0.05f));
  }
  EdgeFade(mix);
  return Finish(mix, 0.6f);
}

Sound Fireworks() {
  // A muffled burst, then a shower of crackles thinning out, then a second smaller burst.
  Mix mix(static_cast<std::size_t>(2.2f * kEffectRate), kEffectRate, false);
  Noise noise(53);
  auto boom = [&](float start, float amp) {
    OnePole lp(400.0f, kEffectRate);
    double phase = 0.0;
    const auto begin = static_cast<long long>(start * kEffectRate);
    for (int i = 0; i < static_cast<int>(1.1f * kEffectRate); ++i) {
      const float t = static_cast<float>(i) / kEffectRate;
      phase += (45.0f + 40.0f * std::exp(-t / 0.05f)) / kEffectRate;
      const float v = 1.2f * lp.Low(noise.Bipolar()) + 0.6f * std::sin(kTwoPi * static_cast<float>(phase));
      mix.Add(begin + i, amp * v * AttackDecay(t, 0.002f, 0.16f));
    }
  };
  boom(0.0f, 1.0f);
  boom(0.85f, 0.6f);
  for (int c = 0; c < 160; ++c) {
    // Density falls over time: squaring a uniform variate packs the pops towards the start.
    const float u = noise.Uniform();
    const float at = 0.12f + 1.85f * u * u;
    const float amp = noise.Range(0.15f, 0.6f) * (1.0f - 0.35f * u);
    const float len = noise.Range(0.002f, 0.007f);
    OnePole hp(noise.Range(1500.0f, 4000.0f), kEffectRate);
    const auto begin = static_cast<long long>(at * kEffectRate);
    for (int i = 0; i < static_cast<int>(len * 3.0f * kEffectRate); ++i) {
      const float t = static_cast<float>(i) / kEffectRate;
      mix.Add(begin + i, amp * hp.High(noise.Bipolar()) * std::exp(-t / len));
    }
  }
  EdgeFade(mix);
  return Finish(mix, 0.85f);
}

Sound Upgrade() {
  // A rising C major arpeggio ending on the octave.
  Mix mix(static_cast<std::size_t>(0.9f * kEffectRate), kEffectRate, false);
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) AddBell(mix, 0.07f * i, MidiToHz(notes[i]), 0.7f, i == 3 ? 0.2f : 0.09f);
  EdgeFade(mix);
  return Finish(mix);
}

// --- [SECTION] Engine loops ---------------------------------------------------------------

/// One second of an engine at idle: firing pulses every period (each a damped resonance of the
/// exhaust), a sub-harmonic lump, combustion noise shaped by the firing. Every component is
/// periodic within the buffer, so it loops without a seam at any pitch.
Sound EngineLoop(float fundamentalHz, std::uint64_t seed, bool turbo) {
  const int rate = kLoopRate;
  Mix mix(static_cast<std::size_t>(rate), rate, true);  // one second: an integer number of periods
  Noise noise(seed);
  const int period = static_cast<int>(std::lround(rate / fundamentalHz));
  const int pulses = rate / period;
  for (int p = 0; p < pulses; ++p) {
    const float amp = 1.0f + 0.15f * noise.Bipolar();  // cycle-to-cycle variation
    const long long begin = static_cast<long long>(p) * period;
    for (int i = 0; i < period * 2; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float v = std::sin(kTwoPi * 170.0f * t) * std::exp(-t / 0.006f) +
                      0.45f * std::sin(kTwoPi * 520.0f * t) * std::exp(-t / 0.003f) +
                      0.25f * std::sin(kTwoPi * 1300.0f * t) * std::exp(-t / 0.0015f);
      mix.Add(begin + i, amp * v * AttackDecay(t, 0.0006f, 1.0f));
    }
  }
  auto& d = mix.data();
  for (std::size_t i = 0; i < d.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // Body at the firing rate and a lump at a third of it (still whole cycles per second).
    d[i] += 0.2f * std::sin(kTwoPi * fundamentalHz * t) + 0.15f * std::sin(kTwoPi * fundamentalHz / 3.0f * t);
  }
  // Combustion noise, gated by the firing phase.
  std::vector<float> hiss(d.size());
  for (float& v : hiss) v = noise.Bipolar();
  OnePole noiseLp(1800.0f, rate);
  CircularFilter(hiss, [&](float x) { return noiseLp.Low(x); });
  for (std::size_t i = 0; i < d.size(); ++i) {
    const float phase = static_cast<float>(i % period) / period;
    d[i] += 0.5f * hiss[i] * std::exp(-phase * 4.0f);
  }
  if (turbo) {
    // Turbine whine (an exact number of cycles per second) with a slow wobble, and intake hiss.
    OnePole hp(3000.0f, rate);
    std::vector<float> air(d.size());
    for (float& v : air) v = noise.Bipolar();
    CircularFilter(air, [&](float x) { return hp.High(x); });
    for (std::size_t i = 0; i < d.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float wobble = 1.0f + 0.003f * std::sin(kTwoPi * 3.0f * t);
      d[i] += 0.18f * std::sin(kTwoPi * 2205.0f * t * wobble) + 0.08f * air[i];
    }
  }
  OnePole tone(4000.0f, rate);
  CircularFilter(d, [&](float x) { return tone.Low(x); });
  return Finish(mix, 0.85f);
}

// --- [SECTION] Music ----------------------------------------------------------------------

struct Song {
  float bpm;
  int bars;
  std::vector<std::vector<int>> chords;  // per bar, MIDI notes (the first is the root)
  std::uint64_t seed;
  bool driving;  // battle: four-on-the-floor, pumping bass, off-beat stabs
};

void AddTone(Mix& mix, const Wavetable& wave, long long begin, float seconds, float hz, float amp, float attack,
             float release, float cutoffHz) {
  OnePole lp(cutoffHz, mix.rate());
  const int total = static_cast<int>((seconds + release * 5.0f) * mix.rate());
  for (int i = 0; i < total; ++i) {
    const float t = static_cast<float>(i) / mix.rate();
    float env = t < attack ? t / attack : 1.0f;
    if (t > seconds) env *= std::exp(-(t - seconds) / release);
    mix.Add(begin + i, amp * env * lp.Low(wave.At(static_cast<double>(hz) * t)));
  }
}

void AddKick(Mix& mix, long long begin, float amp) {
  double phase = 0.0;
  for (int i = 0; i < static_cast<int>(0.6f * mix.rate()); ++i) {
    const float t = static_cast<float>(i) / mix.rate();
    phase += (48.0f + 110.0f * std::exp(-t / 0.03f)) / mix.rate();
    mix.Add(begin + i, amp * std::sin(kTwoPi * static_cast<float>(phase)) * AttackDecay(t, 0.001f, 0.1f));
  }
}

void AddSnare(Mix& mix, Noise& noise, long long begin, float amp) {
  BandPass body(1800.0f, 0.8f, mix.rate());
  for (int i = 0; i < static_cast<int>(0.45f * mix.rate()); ++i) {
    const float t = static_cast<float>(i) / mix.rate();
    const float v = body.Process(noise.Bipolar()) * AttackDecay(t, 0.001f, 0.07f) +
                    0.5f * std::sin(kTwoPi * 185.0f * t) * AttackDecay(t, 0.001f, 0.05f);
    mix.Add(begin + i, amp * v);
  }
}

void AddHat(Mix& mix, Noise& noise, long long begin, float amp, float decay) {
  OnePole hp(6000.0f, mix.rate());
  for (int i = 0; i < static_cast<int>(decay * 6.0f * mix.rate()); ++i) {
    const float t = static_cast<float>(i) / mix.rate();
    mix.Add(begin + i, amp * hp.High(noise.Bipolar()) * AttackDecay(t, 0.0005f, decay));
  }
}

/// Renders a song into a circular buffer of exactly `bars` bars, so the end flows into the start.
Sound RenderSong(const Song& song) {
  const int rate = kLoopRate;
  const double beatFrames = rate * 60.0 / song.bpm;
  const long long barFrames = std::llround(beatFrames * 4.0);
  Mix mix(static_cast<std::size_t>(barFrames * song.bars), rate, true);
  Noise noise(song.seed);
  const Wavetable pad(SawHarmonics(14));
  const Wavetable pluck({1.0f, 0.5f, 0.3f, 0.12f, 0.06f});
  const Wavetable bass({1.0f, 0.35f, 0.12f, 0.05f});
  const float beat = static_cast<float>(beatFrames) / rate;
  auto at = [&](int bar, double beats) { return static_cast<long long>(bar * barFrames + std::llround(beats * beatFrames)); };

  for (int bar = 0; bar < song.bars; ++bar) {
    const auto& chord = song.chords[static_cast<std::size_t>(bar) % song.chords.size()];
    const float root = MidiToHz(static_cast<float>(chord[0] - 24));
    const float fifth = MidiToHz(static_cast<float>(chord[0] - 17));
    if (!song.driving) {
      // Sustained pad and a gentle plucked arpeggio in eighths.
      for (int n : chord) {
        for (float detune : {-0.004f, 0.004f}) {
          AddTone(mix, pad, at(bar, 0), beat * 3.8f, MidiToHz(static_cast<float>(n)) * (1.0f + detune), 0.05f, 0.08f,
                  0.25f, 1600.0f);
        }
      }
      for (int e = 0; e < 8; ++e) {
        const int n = chord[static_cast<std::size_t>(e) % chord.size()] + (e >= 4 ? 12 : 0);
        AddTone(mix, pluck, at(bar, e * 0.5), beat * 0.2f, MidiToHz(static_cast<float>(n + 12)), 0.07f, 0.004f,
                0.12f, 3500.0f);
      }
      // Bass: root on 1, fifth on the "and" of 2, root on 3, a walk-up on 4.
      AddTone(mix, bass, at(bar, 0), beat * 1.3f, root, 0.35f, 0.005f, 0.08f, 700.0f);
      AddTone(mix, bass, at(bar, 1.5), beat * 0.4f, fifth, 0.3f, 0.005f, 0.06f, 700.0f);
      AddTone(mix, bass, at(bar, 2), beat * 1.3f, root, 0.35f, 0.005f, 0.08f, 700.0f);
      AddTone(mix, bass, at(bar, 3.5), beat * 0.4f, fifth * 1.1225f, 0.25f, 0.005f, 0.06f, 700.0f);
      // Drums: kick on 1 and 3, snare on 2 and 4, closed hats in eighths.
      AddKick(mix, at(bar, 0), 0.7f);
      AddKick(mix, at(bar, 2), 0.6f);
      AddSnare(mix, noise, at(bar, 1), 0.3f);
      AddSnare(mix, noise, at(bar, 3), 0.3f);
      for (int e = 0; e < 8; ++e) AddHat(mix, noise, at(bar, e * 0.5), e % 2 ? 0.08f : 0.12f, 0.02f);
    } else {
      // Off-beat chord stabs over a thin pad.
      for (int n : chord) {
        AddTone(mix, pad, at(bar, 0), beat * 3.9f, MidiToHz(static_cast<float>(n)), 0.03f, 0.05f, 0.2f, 1200.0f);
        for (int b = 0; b < 4; ++b) {
          AddTone(mix, pad, at(bar, b + 0.5), beat * 0.22f, MidiToHz(static_cast<float>(n + 12)), 0.04f, 0.003f,
                  0.05f, 3000.0f);
        }
      }
      // Pumping eighth-note bass with an octave jump at the end of the bar.
      for (int e = 0; e < 8; ++e) {
        const float hz = e == 7 ? root * 2.0f : root;
        AddTone(mix, bass, at(bar, e * 0.5), beat * 0.35f, hz, 0.32f, 0.003f, 0.04f, 900.0f);
      }
      // Drums: four on the floor, snare on 2 and 4 (a fill every fourth bar), sixteenth hats.
      for (int b = 0; b < 4; ++b) AddKick(mix, at(bar, b), 0.75f);
      AddSnare(mix, noise, at(bar, 1), 0.35f);
      AddSnare(mix, noise, at(bar, 3), 0.35f);
      if (bar % 4 == 3) {
        AddSnare(mix, noise, at(bar, 3.5), 0.25f);
        AddSnare(mix, noise, at(bar, 3.75), 0.3f);
      }
      for (int s = 0; s < 16; ++s) AddHat(mix, noise, at(bar, s * 0.25), s % 4 == 2 ? 0.13f : 0.07f, s % 4 == 2 ? 0.05f : 0.015f);
    }
  }
  return Finish(mix, 0.8f);
}

Sound BgmMenu() {
  // F major, 105 bpm (12600 frames a beat): F - Dm - Bb - C, the last round through Am.
  Song song;
  song.bpm = 105.0f;
  song.bars = 16;
  const std::vector<int> F{65, 69, 72}, Dm{62, 65, 69}, Bb{58, 62, 65}, C{60, 64, 67}, Am{57, 60, 64};
  song.chords = {F, Dm, Bb, C, F, Dm, Bb, C, F, Dm, Bb, C, F, Am, Bb, C};
  song.seed = 61;
  song.driving = false;
  return RenderSong(song);
}

Sound BgmBattle() {
  // A minor, 140 bpm (9450 frames a beat): Am - F - C - G.
  Song song;
  song.bpm = 140.0f;
  song.bars = 20;
  const std::vector<int> Am{57, 60, 64}, F{53, 57, 60}, C{55, 60, 64}, G{55, 59, 62};
  song.chords = {Am, F, C, G};
  song.seed = 67;
  song.driving = true;
  return RenderSong(song);
}

// --- [SECTION] Output ---------------------------------------------------------------------

std::uint32_t NameSerial(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <audio output folder>\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  struct Entry {
    const char* folder;
    const char* name;
    std::function<Sound()> make;
  };
  const std::vector<Entry> entries = {
      {"UISound", "btn_click", BtnClick},
      {"Sound", "camera", Camera},
      {"Sound", "engine", [] { return EngineLoop(45.0f, 71, false); }},
      {"Sound", "engine_turbo", [] { return EngineLoop(63.0f, 73, true); }},
      {"Sound", "coin", Coin},
      {"Sound", "fuel", Fuel},
      {"Sound", "dead", Dead},
      {"Sound", "text_popup", TextPopup},
      {"Sound", "fireworks", Fireworks},
      {"Sound", "upgrade", Upgrade},
      {"Music", "bgm_menu", BgmMenu},
      {"Music", "bgm_battle", BgmBattle},
  };
  for (const auto& e : entries) {
    const auto folder = root / e.folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      std::fprintf(stderr, "soundgen: cannot create '%s': %s\n", folder.c_str(), ec.message().c_str());
      return 1;
    }
    const Sound sound = e.make();
    const auto path = folder / (std::string(e.name) + ".ogg");
    std::string error;
    if (!WriteOggVorbis(path.string(), sound.samples, sound.rate, kQuality, NameSerial(e.name), &error)) {
      std::fprintf(stderr, "soundgen: %s: %s\n", e.name, error.c_str());
      return 1;
    }
  }
  return 0;
}
