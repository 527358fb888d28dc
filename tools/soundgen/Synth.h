#pragma once
// Small synthesis kit for the game's sounds: a seeded noise source, one-pole and biquad
// filters, band-limited wavetables, envelopes and a circular mix buffer (events that run past
// the end wrap to the start, so a loop joins seamlessly).

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// xorshift64*: deterministic for a seed on every platform.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    return _state * 0x2545F4914F6CDD1Dull;
  }
  /// Uniform in [0, 1).
  float Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  /// Uniform in [-1, 1).
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  std::uint64_t _state;
};

/// One-pole low-pass; High() gives the matching high-pass.
class OnePole {
 public:
  OnePole(float cutoffHz, int rate) { SetCutoff(cutoffHz, rate); }
  void SetCutoff(float cutoffHz, int rate) { _a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate)); }
  float Low(float x) { return _z += _a * (x - _z); }
  float High(float x) { return x - Low(x); }

 private:
  float _a = 0.0f;
  float _z = 0.0f;
};

/// RBJ biquad band-pass (constant peak gain).
class BandPass {
 public:
  BandPass(float centreHz, float q, int rate) {
    const float w = kTwoPi * centreHz / static_cast<float>(rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    _b0 = alpha / a0;
    _b2 = -alpha / a0;
    _a1 = -2.0f * std::cos(w) / a0;
    _a2 = (1.0f - alpha) / a0;
  }
  float Process(float x) {
    const float y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  float _b0, _b2, _a1, _a2;
  float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

/// One cycle of a waveform from harmonic amplitudes, read with linear interpolation.
class Wavetable {
 public:
  static constexpr int kSize = 2048;
  explicit Wavetable(const std::vector<float>& harmonics) : _table(kSize + 1, 0.0f) {
    for (int i = 0; i < kSize; ++i) {
      const float ph = kTwoPi * static_cast<float>(i) / kSize;
      float v = 0.0f;
      for (std::size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(ph * static_cast<float>(h + 1));
      _table[i] = v;
    }
    _table[kSize] = _table[0];
  }
  /// phase in cycles (any real number).
  float At(double phase) const {
    const double frac = phase - std::floor(phase);
    const double pos = frac * kSize;
    const int i = static_cast<int>(pos);
    const float t = static_cast<float>(pos - i);
    return _table[i] + (_table[i + 1] - _table[i]) * t;
  }

 private:
  std::vector<float> _table;
};

/// Sawtooth-like harmonics 1/n up to `count`.
inline std::vector<float> SawHarmonics(int count) {
  std::vector<float> h(count);
  for (int n = 1; n <= count; ++n) h[n - 1] = 1.0f / static_cast<float>(n);
  return h;
}

inline float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

/// Attack-decay envelope: linear rise over `attack` seconds, then exponential decay with time
/// constant `decay`.
inline float AttackDecay(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

/// A mono mix buffer. With `circular`, writes past the end wrap to the start.
class Mix {
 public:
  Mix(std::size_t frames, int rate, bool circular) : _data(frames, 0.0f), _rate(rate), _circular(circular) {}
  int rate() const { return _rate; }
  std::size_t frames() const { return _data.size(); }
  float seconds() const { return static_cast<float>(_data.size()) / static_cast<float>(_rate); }
  void Add(long long index, float value) {
    const long long n = static_cast<long long>(_data.size());
    if (_circular) {
      index %= n;
      if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
      return;
    }
    _data[static_cast<std::size_t>(index)] += value;
  }
  std::vector<float>& data() { return _data; }

  /// Scales so the highest peak is `peak`.
  void Normalise(float peak) {
    float m = 0.0f;
    for (float v : _data) m = std::max(m, std::fabs(v));
    if (m > 0.0f) {
      for (float& v : _data) v *= peak / m;
    }
  }

 private:
  std::vector<float> _data;
  int _rate;
  bool _circular;
};

}  // namespace soundgen
