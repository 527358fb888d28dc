// [SECTION] Quantising
// [SECTION] Recording
// [SECTION] Playback
// [SECTION] File form

#include "game/run/GhostRecording.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Velmora {
namespace {

// --- Quantising --------------------------------------------------------------------------------

constexpr char kMagic[4] = {'V', 'G', 'S', 'T'};
// Decode accepts this number only, so a change to the byte layout needs a new one.
constexpr std::uint8_t kVersion = 1;

// Rounds to the nearest whole step: 1.5 units at 1/1024 becomes 1536. NaN and infinity become 0,
// and larger values stop at the int32 limits.
std::int32_t Quantise(float value, float step) {
  if (!std::isfinite(value)) return 0;
  // Double holds both int32 limits exactly, so the clamped result can always be cast.
  const double q = std::round(static_cast<double>(value) / static_cast<double>(step));
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(q, lo, hi));
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Zig-zag varints of 64-bit differences (a difference of two int32 needs 33 bits).
void PutVarint(std::string& out, std::uint64_t v) {
  // Seven bits go out at a time, lowest first, and the top bit says that another byte follows: 300
  // becomes AC 02.
  while (v >= 0x80u) {
    out.push_back(static_cast<char>((v & 0x7Fu) | 0x80u));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Zig-zag folds the sign into the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. Differences from -64
// to 63 therefore fit one byte, while a plain negative number would take ten.
void PutDelta(std::string& out, std::int64_t d) {
  PutVarint(out, (static_cast<std::uint64_t>(d) << 1) ^ static_cast<std::uint64_t>(d >> 63));
}

// A cursor over the encoded bytes. Reads return false after writing the reason to the caller's
// error string, so they can be chained with ||. It keeps a view and a reference, so both the bytes
// and the string must outlive it.
class Reader {
 public:
  Reader(std::string_view bytes, std::string& error) : _bytes(bytes), _error(error) {}

  bool Varint(std::uint64_t& v, const char* what) {
    v = 0;
    // The start is remembered so that an error names the number's first byte, not the one where
    // reading stopped.
    const std::size_t start = _at;
    // Ten groups of seven bits cover 64 bits; a tenth byte that still announces another one is
    // refused below.
    for (int shift = 0; shift < 64; shift += 7) {
      if (_at >= _bytes.size()) return Fail(start, fmt::format("ends inside {}", what));
      const auto b = static_cast<std::uint8_t>(_bytes[_at++]);
      v |= static_cast<std::uint64_t>(b & 0x7Fu) << shift;
      if ((b & 0x80u) == 0) return true;
    }
    return Fail(start, fmt::format("{} is not a valid number", what));
  }
  bool Delta(std::int64_t& d, const char* what) {
    std::uint64_t v = 0;
    if (!Varint(v, what)) return false;
    // Undoes PutDelta: 3 splits into 1 and a set low bit, and 1 ^ -1 gives -2.
    d = static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1u);
    return true;
  }
  /// Adds a delta to a previous value; the sum must stay an int32.
  bool Next(std::int32_t& value, const char* what) {
    const std::size_t start = _at;
    std::int64_t d = 0;
    if (!Delta(d, what)) return false;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    // Bound the difference first so the sum cannot overflow.
    if (d < 2 * lo || d > 2 * hi || value + d < lo || value + d > hi) {
      return Fail(start, fmt::format("{} is out of range", what));
    }
    // The value changes only on success, after the range check.
    value = static_cast<std::int32_t>(value + d);
    return true;
  }
  bool Byte(std::uint8_t& b, const char* what) {
    if (_at >= _bytes.size()) return Fail(_at, fmt::format("ends inside {}", what));
    b = static_cast<std::uint8_t>(_bytes[_at++]);
    return true;
  }
  bool Fail(std::size_t at, const std::string& what) {
    _error = fmt::format("{} at byte {}", what, at);
    return false;
  }
  std::size_t At() const { return _at; }
  std::size_t Size() const { return _bytes.size(); }
  std::string_view Rest() const { return _bytes.substr(_at); }
  // Does not check the length; the caller must know that n bytes are left.
  void Skip(std::size_t n) { _at += n; }

 private:
  std::string_view _bytes;
  std::string& _error;
  std::size_t _at = 0;
};

}  // namespace

// --- Recording ---------------------------------------------------------------------------------

GhostRecording::GhostRecording(int mapId, int vehicleId, std::size_t partCount)
    : _mapId(mapId), _vehicleId(vehicleId), _partCount(partCount) {
  // Only an assert, so callers test the count themselves first, as BeginRecording and Decode do.
  assert(partCount >= MinParts && partCount <= MaxParts);
}

float GhostRecording::Duration() const { return _times.empty() ? 0.0f : TimeAt(_times.size() - 1); }
float GhostRecording::FinalDistance() const { return _distances.empty() ? 0.0f : DistanceOfSample(_distances.size() - 1); }

void GhostRecording::Append(float time, float distance, std::span<const GhostPose> poses) {
  assert(poses.size() == _partCount);
  // At 0.1 s spacing the recording is full after about 410 seconds. The 4096 samples then shrink
  // to 2048 and the new one becomes number 2049.
  if (_times.size() >= MaxSamples) DropEveryOther();
  if (_times.empty()) {
    // One allocation for a run of a few minutes; longer ones grow up to MaxSamples.
    _times.reserve(1024);
    _distances.reserve(1024);
    _poses.reserve(1024 * _partCount * 3);
  }
  // Opens a zeroed slot in all three arrays and lets ReplaceLast fill it, so quantising and
  // ordering are done in one place.
  _times.push_back(0);
  _distances.push_back(0);
  _poses.resize(_poses.size() + _partCount * 3);
  ReplaceLast(time, distance, poses);
}

void GhostRecording::ReplaceLast(float time, float distance, std::span<const GhostPose> poses) {
  assert(!_times.empty() && poses.size() == _partCount);
  const std::size_t i = _times.size() - 1;
  std::int32_t t = Quantise(time, TimeStep);
  std::int32_t d = Quantise(distance, DistanceStep);
  if (i > 0) {
    // The limit is the sample before the replaced one, so times and distances never fall.
    // SegmentAt's search needs that, and Decode rejects a file that breaks it.
    t = std::max(t, _times[i - 1]);
    d = std::max(d, _distances[i - 1]);
  }
  _times[i] = t;
  _distances[i] = d;
  // Poses lie flat as three numbers per part: with 6 parts, sample 2 starts at index 36.
  std::int32_t* q = &_poses[i * _partCount * 3];
  for (std::size_t p = 0; p < _partCount; ++p) {
    q[p * 3 + 0] = Quantise(poses[p].x, PositionStep);
    q[p * 3 + 1] = Quantise(poses[p].y, PositionStep);
    q[p * 3 + 2] = Quantise(poses[p].angle, AngleStep);
  }
}

void GhostRecording::DropEveryOther() {
  // Keep samples 0, 2, 4, ...; the newest sample that follows takes the place of the odd tail.
  const std::size_t stride = _partCount * 3;
  std::size_t kept = 0;
  // The write index never passes the read index, so compacting in place overwrites only samples
  // already dealt with.
  for (std::size_t i = 0; i < _times.size(); i += 2, ++kept) {
    _times[kept] = _times[i];
    _distances[kept] = _distances[i];
    std::copy_n(&_poses[i * stride], stride, &_poses[kept * stride]);
  }
  _times.resize(kept);
  _distances.resize(kept);
  _poses.resize(kept * stride);
  // The controller paces its sampling by this value, so new samples match the thinned spacing.
  _interval *= 2.0f;
  // The old index now belongs to a different time, so the next search starts over.
  _cursor = 0;
}

GhostPose GhostRecording::PoseOf(std::size_t i, std::size_t part) const {
  // Neither index is checked; both must be in range.
  const std::int32_t* q = &_poses[(i * _partCount + part) * 3];
  return {static_cast<float>(q[0]) * PositionStep, static_cast<float>(q[1]) * PositionStep,
          static_cast<float>(q[2]) * AngleStep};
}

std::size_t GhostRecording::MemoryBytes() const {
  // Counts reserved room as well, so a short run reports more than its samples fill.
  return (_times.capacity() + _distances.capacity() + _poses.capacity()) * sizeof(std::int32_t);
}

// --- Playback ----------------------------------------------------------------------------------

std::size_t GhostRecording::SegmentAt(float t) const {
  // The index i with time[i] <= t < time[i + 1], searched from the last answer (playback moves
  // forward a frame at a time); a jump back (restart) searches from the start.
  const auto ms = static_cast<std::int32_t>(std::clamp(t / TimeStep, -1.0f, 2.0e9f));
  // Callers rule out an empty recording first, as the subtraction would wrap.
  std::size_t i = std::min(_cursor, _times.size() - 1);
  if (_times[i] > ms) i = 0;
  while (i + 1 < _times.size() && _times[i + 1] <= ms) ++i;
  // Even a const lookup writes the cursor, so one recording must not be read from two threads at
  // once.
  _cursor = i;
  return i;
}

float GhostRecording::DistanceAt(float t) const {
  if (_times.empty()) return 0.0f;
  const std::size_t i = SegmentAt(t);
  // Covers a time before the first sample, one exactly on a sample and one past the end, none of
  // which needs a second sample.
  if (i + 1 >= _times.size() || t <= TimeAt(i)) return DistanceOfSample(i);
  const float span = TimeAt(i + 1) - TimeAt(i);
  // Halfway between 30 m at 2.0 s and 31 m at 2.1 s gives 30.5 m. The clamp absorbs the small
  // disagreement between the search in whole milliseconds and the float time.
  const float f = span > 0.0f ? std::clamp((t - TimeAt(i)) / span, 0.0f, 1.0f) : 1.0f;
  return Lerp(DistanceOfSample(i), DistanceOfSample(i + 1), f);
}

void GhostRecording::PosesAt(float t, std::vector<GhostPose>& out) const {
  // Sized before the empty check, so the caller can index every part even when there are no
  // samples.
  out.resize(_partCount);
  if (_times.empty()) return;
  const std::size_t i = SegmentAt(t);
  const bool between = i + 1 < _times.size() && t > TimeAt(i);
  const float span = between ? TimeAt(i + 1) - TimeAt(i) : 0.0f;
  const float f = span > 0.0f ? std::clamp((t - TimeAt(i)) / span, 0.0f, 1.0f) : 0.0f;
  for (std::size_t p = 0; p < _partCount; ++p) {
    const GhostPose a = PoseOf(i, p);
    if (!between) {
      out[p] = a;
      continue;
    }
    const GhostPose b = PoseOf(i + 1, p);
    // Angles can be blended plainly because they are not wrapped: from 350 to 370 the middle is
    // 360, with no turn backwards.
    out[p] = {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f), Lerp(a.angle, b.angle, f)};
  }
}

// --- File form ---------------------------------------------------------------------------------
//
//   "VGST", version byte, varint map id, varint vehicle id, part-count byte, varint sample count,
//   then per sample: Δtime, Δdistance, and per part Δx, Δy, Δangle (zig-zag varints, each the
//   difference from the previous sample's value; the first from 0).

std::string GhostRecording::Encode() const {
  std::string out;
  // An estimate to avoid regrowing; the string still grows if the varints run longer.
  out.reserve(16 + _times.size() * (2 + _partCount * 5));
  out.append(kMagic, sizeof kMagic);
  out.push_back(static_cast<char>(kVersion));
  // A negative id turns into a number above the int32 maximum here, which Decode refuses.
  PutVarint(out, static_cast<std::uint32_t>(_mapId));
  PutVarint(out, static_cast<std::uint32_t>(_vehicleId));
  out.push_back(static_cast<char>(_partCount));
  PutVarint(out, _times.size());
  const std::size_t stride = _partCount * 3;
  for (std::size_t i = 0; i < _times.size(); ++i) {
    const bool first = i == 0;
    // Widened to 64 bits before subtracting, since two int32 values can lie further apart than an
    // int32 holds. Times 0, 100, 200 are stored as 0, 100, 100.
    PutDelta(out, std::int64_t{_times[i]} - (first ? 0 : _times[i - 1]));
    PutDelta(out, std::int64_t{_distances[i]} - (first ? 0 : _distances[i - 1]));
    for (std::size_t k = 0; k < stride; ++k) {
      PutDelta(out, std::int64_t{_poses[i * stride + k]} - (first ? 0 : _poses[(i - 1) * stride + k]));
    }
  }
  return out;
}

// Checks each header field before using it and returns a recording only when every byte has been
// accounted for; a failure never yields a partial one.
std::optional<GhostRecording> GhostRecording::Decode(std::string_view bytes, std::string& error) {
  Reader r(bytes, error);
  if (bytes.size() < sizeof kMagic || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
    r.Fail(0, "is not a ghost file (no VGST mark)");
    return std::nullopt;
  }
  r.Skip(sizeof kMagic);
  std::uint8_t version = 0, parts = 0;
  std::uint64_t mapId = 0, vehicleId = 0, count = 0;
  if (!r.Byte(version, "the version")) return std::nullopt;
  if (version != kVersion) {
    // The byte has already been consumed, so the position is one back.
    r.Fail(r.At() - 1, fmt::format("has version {} (this game reads {})", version, kVersion));
    return std::nullopt;
  }
  if (!r.Varint(mapId, "the map id") || !r.Varint(vehicleId, "the vehicle id") || !r.Byte(parts, "the part count")) {
    return std::nullopt;
  }
  if (mapId > std::numeric_limits<std::int32_t>::max() || vehicleId > std::numeric_limits<std::int32_t>::max()) {
    // Byte 5 is where the map id starts, after the four mark bytes and the version.
    r.Fail(5, "has a map or vehicle id out of range");
    return std::nullopt;
  }
  if (parts < MinParts || parts > MaxParts) {
    r.Fail(r.At() - 1, fmt::format("has {} parts (between {} and {} expected)", parts, MinParts, MaxParts));
    return std::nullopt;
  }
  const std::size_t countAt = r.At();
  if (!r.Varint(count, "the sample count")) return std::nullopt;
  // Tested before the arrays are sized, so a damaged count cannot ask for more than MaxSamples
  // samples of memory.
  if (count == 0 || count > MaxSamples) {
    r.Fail(countAt, fmt::format("has {} samples (1 to {} expected)", count, MaxSamples));
    return std::nullopt;
  }
  // The sampling interval is not in the file, so a decoded recording reports the default one
  // whatever its real spacing. Playback goes by the sample times and does not need it.
  GhostRecording g(static_cast<int>(mapId), static_cast<int>(vehicleId), parts);
  const std::size_t stride = g._partCount * 3;
  g._times.resize(count);
  g._distances.resize(count);
  g._poses.resize(count * stride);
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t t = i ? g._times[i - 1] : 0, d = i ? g._distances[i - 1] : 0;
    const std::size_t at = r.At();
    if (!r.Next(t, "a sample's time") || !r.Next(d, "a sample's distance")) return std::nullopt;
    // The stored differences are signed, so a file can hold a step backwards that the search in
    // SegmentAt could not handle.
    if (i > 0 && (t < g._times[i - 1] || d < g._distances[i - 1])) {
      r.Fail(at, fmt::format("sample {} goes back in time or distance", i));
      return std::nullopt;
    }
    g._times[i] = t;
    g._distances[i] = d;
    for (std::size_t k = 0; k < stride; ++k) {
      std::int32_t v = i ? g._poses[(i - 1) * stride + k] : 0;
      if (!r.Next(v, "a pose")) return std::nullopt;
      g._poses[i * stride + k] = v;
    }
  }
  // Leftover bytes mean that the sample count and the data disagree, so the whole file is refused.
  if (r.At() != r.Size()) {
    r.Fail(r.At(), fmt::format("has {} bytes after its last sample", r.Size() - r.At()));
    return std::nullopt;
  }
  return g;
}

}  // namespace Velmora
