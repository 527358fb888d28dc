#pragma once
// A recorded run: the poses of the vehicle's chassis, wheels, driver body and driver head, with the
// run time and the driven distance, sampled ten times a second.
//
// Values are kept quantised, exactly as the file holds them: positions in 1/1024 world unit,
// angles in 1/64 degree (not wrapped, so a spinning wheel keeps its direction between samples),
// time in milliseconds, distance in centimetres. Reading a pose back is therefore within half a
// step of what was recorded, in memory and after a round trip through the file alike.
//
// The file form (see Encode) is delta-encoded: each field is the zig-zag varint of its difference
// from the previous sample's, which keeps a 5-minute run of a four-wheeled vehicle near 150 KB.
// A recording holds at most MaxSamples samples; a longer run halves its rate (every other sample
// is dropped) each time it fills up, so memory stays bounded however long the run goes on.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {

/// A body's pose: world position (units) and angle (degrees, counter-clockwise, not wrapped).
struct GhostPose {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
};

class GhostRecording {
 public:
  static constexpr float SampleInterval = 0.1f;  // seconds: 10 Hz
  static constexpr std::size_t MaxSamples = 4096;
  static constexpr std::size_t MinParts = 2;
  static constexpr std::size_t MaxParts = 16;
  static constexpr float PositionStep = 1.0f / 1024.0f;  // world units
  static constexpr float AngleStep = 1.0f / 64.0f;       // degrees
  static constexpr float TimeStep = 0.001f;              // seconds
  static constexpr float DistanceStep = 0.01f;           // metres

  GhostRecording() = default;
  GhostRecording(int mapId, int vehicleId, std::size_t partCount);

  int MapId() const { return _mapId; }
  int VehicleId() const { return _vehicleId; }
  std::size_t PartCount() const { return _partCount; }
  std::size_t SampleCount() const { return _times.size(); }
  bool Empty() const { return _times.empty(); }
  /// Time of the last sample (seconds of the run), 0 when empty.
  float Duration() const;
  /// Driven distance at the last sample (metres), 0 when empty.
  float FinalDistance() const;
  /// Seconds between the samples now taken: SampleInterval, doubled each time the recording filled.
  float Interval() const { return _interval; }

  /// Adds a sample. `poses` must hold PartCount() poses. A time earlier than the last sample's is
  /// taken as the last sample's; a distance below the last sample's is kept at it (distance only
  /// grows). When the recording is full, every other sample is dropped first.
  void Append(float time, float distance, std::span<const GhostPose> poses);
  /// Replaces the last sample (the final pose of a run that ended between two samples).
  void ReplaceLast(float time, float distance, std::span<const GhostPose> poses);

  /// Sample i's time, distance and pose of part p (dequantised).
  float TimeAt(std::size_t i) const { return static_cast<float>(_times[i]) * TimeStep; }
  float DistanceOfSample(std::size_t i) const { return static_cast<float>(_distances[i]) * DistanceStep; }
  GhostPose PoseOf(std::size_t i, std::size_t part) const;

  /// The driven distance at run time `t`, interpolated; before the first sample the first one's,
  /// after the last the final distance.
  float DistanceAt(float t) const;
  /// The poses of every part at run time `t`, interpolated between the two samples around it
  /// (clamped to the first and last). `out` gets PartCount() poses. Cheap for times that move
  /// forward frame by frame (the search starts from the last answer).
  void PosesAt(float t, std::vector<GhostPose>& out) const;

  /// The file bytes without any seal: magic, version, header, delta-encoded samples.
  std::string Encode() const;
  /// Reads bytes made by Encode. On failure `error` says what is wrong and at which byte.
  static std::optional<GhostRecording> Decode(std::string_view bytes, std::string& error);

  /// Bytes of memory the samples hold (capacity), for the memory budget.
  std::size_t MemoryBytes() const;

 private:
  void DropEveryOther();
  std::size_t SegmentAt(float t) const;

  int _mapId = 0;
  int _vehicleId = 0;
  std::size_t _partCount = 0;
  float _interval = SampleInterval;
  std::vector<std::int32_t> _times;      // ms
  std::vector<std::int32_t> _distances;  // cm
  std::vector<std::int32_t> _poses;      // per sample, per part: x, y, angle (quantised)
  mutable std::size_t _cursor = 0;
};

}  // namespace Velmora
