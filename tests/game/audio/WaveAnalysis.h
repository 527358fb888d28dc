/*
 * Turns a wave file into numbers a test can compare. ReadWave decodes the first channel to floats,
 * LoudRuns cuts those samples into audible stretches, and Fundamental estimates the pitch of a
 * piece taken from one stretch. Positions are sample indices throughout, so dividing by the rate
 * gives seconds. Callers should check WaveData's error before using the samples, as a file that
 * cannot be decoded is reported there and not by an exception.
 */
#pragma once
// Reading what the wave driver wrote, and simple measurements on it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

struct WaveData {
  int rate = 0;
  int channels = 0;
  std::vector<float> mono;  // first channel, -1..1
  std::string error;
};

inline WaveData ReadWave(const std::string& path) {
  WaveData w;
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Builds values byte by byte in the little-endian order of RIFF, whatever the host's own order
  // is.
  auto u16 = [&](std::size_t o) { return static_cast<unsigned>(b[o] | (b[o + 1] << 8)); };
  auto u32 = [&](std::size_t o) { return static_cast<std::uint32_t>(u16(o) | (u16(o + 2) << 16)); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    w.error = "'" + path + "' is not a RIFF/WAVE file";
    return w;
  }
  unsigned format = 0, bits = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id(reinterpret_cast<const char*>(b.data() + at), 4);
    std::size_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      format = u16(body);
      w.channels = static_cast<int>(u16(body + 2));
      w.rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // extensible: the sub-format's tag
    } else if (id == "data") {
      // A writer fills in the size at the end, so 0 or a size past the end of the file means
      // taking all bytes that are there.
      if (size == 0 || body + size > b.size()) size = b.size() - body;  // still being written
      // One frame holds a sample for each channel: 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
      // Reading at f therefore picks the first channel. The result is 0 when no format chunk came
      // before the data.
      const std::size_t frameBytes = static_cast<std::size_t>(w.channels) * bits / 8;
      if (frameBytes == 0) break;
      for (std::size_t f = body; f + frameBytes <= body + size; f += frameBytes) {
        if (format == 3 && bits == 32) {
          float v;
          std::memcpy(&v, b.data() + f, 4);
          w.mono.push_back(v);
        } else if (format == 1 && bits == 16) {
          // The cast to a signed 16-bit type restores the sign, so 0x8000 becomes -32768 and then
          // -1.0.
          w.mono.push_back(static_cast<float>(static_cast<std::int16_t>(u16(f))) / 32768.0f);
        } else if (format == 1 && bits == 8) {
          // 8-bit samples are unsigned with silence at 128, so 0 maps to -1.0 and 128 to 0.
          w.mono.push_back((static_cast<float>(b[f]) - 128.0f) / 128.0f);
        } else {
          w.error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits);
          return w;
        }
      }
      return w;
    }
    // Chunks are padded to an even length and the size leaves the pad byte out: a size of 5 moves
    // on by 6.
    at = body + size + (size & 1);
  }
  w.error = "'" + path + "' has no data chunk";
  return w;
}

// Half-open range of sample indices, so end - begin is the length.
struct Run {
  std::size_t begin;
  std::size_t end;
};

/// Stretches where 10 ms blocks are louder than `threshold` RMS; gaps shorter than `minGap`
/// seconds are bridged.
inline std::vector<Run> LoudRuns(const std::vector<float>& x, int rate, float threshold, float minGap) {
  const std::size_t block = static_cast<std::size_t>(rate / 100);
  std::vector<Run> runs;
  // At 44100 Hz a block is 441 samples. A last piece shorter than a block is left out.
  for (std::size_t at = 0; at + block <= x.size(); at += block) {
    double sum = 0.0;
    for (std::size_t i = at; i < at + block; ++i) sum += x[i] * x[i];
    if (std::sqrt(sum / block) < threshold) continue;
    // A gap of exactly minGap is still bridged.
    if (!runs.empty() && at - runs.back().end <= static_cast<std::size_t>(minGap * rate)) {
      runs.back().end = at + block;
    } else {
      runs.push_back({at, at + block});
    }
  }
  return runs;
}

/// Fundamental frequency by autocorrelation between minHz and maxHz: the shortest lag whose
/// normalised correlation comes within 10% of the best (so a multiple of the period does not win).
inline float Fundamental(const float* x, std::size_t n, int rate, float minHz, float maxHz) {
  const std::size_t minLag = static_cast<std::size_t>(rate / maxHz);
  // At 44100 Hz, 30 to 300 Hz means lags 1470 down to 147. The cap at n / 2 keeps at least half of
  // the samples in each sum.
  const std::size_t maxLag = std::min(n / 2, static_cast<std::size_t>(rate / minHz));
  std::vector<double> r(maxLag + 2, 0.0);
  double energy = 0.0;
  for (std::size_t i = 0; i < n - maxLag; ++i) energy += x[i] * x[i];
  if (energy <= 0.0) return 0.0f;
  double best = -1.0;
  // Runs one lag past maxLag, because the peak test below compares each lag with both neighbours.
  // That extra value does not count towards best.
  for (std::size_t lag = minLag; lag <= maxLag + 1; ++lag) {
    double s = 0.0;
    for (std::size_t i = 0; i < n - maxLag - 1; ++i) s += x[i] * x[i + lag];
    r[lag] = s / energy;
    if (lag <= maxLag) best = std::max(best, r[lag]);
  }
  for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag) {
    // A tone repeats at 2, 3 and more periods with nearly equal correlation, so taking the first
    // local peak near the best picks the period itself. At 44100 Hz, 45 Hz peaks at lag 980, and
    // 44100 / 980 = 45.
    if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      return static_cast<float>(rate) / static_cast<float>(lag);
    }
  }
  return 0.0f;
}

}  // namespace soundtest
