#pragma once
// Run-time record of one map: the map row's numbers plus the player's progress on it.

#include <string>

#include "engine/core/Math.h"

namespace Velmora {

class DRMapConfig;

struct MapInfo {
  int Id = 0;
  /// The row's name; the map list replaces it with the localised name.
  std::string MapName;
  /// Empty here; the map list fills it with the localised description.
  std::string MapDesc;
  /// Best distance driven on this map, metres.
  float MaxDistance = 0.0f;
  /// Metres of the first level milestone.
  int InitialLevelDistance = 0;
  /// The next milestone not yet passed, metres (derived from MaxDistance).
  int NextLevelDistance = 0;
  /// Metres between later milestones.
  int LevelDistance = 0;
  int UnlockGold = 0;
  bool IsUnlock = false;
  bool HasBridge = false;
  /// World gravity along y, signed.
  float Gravity = 0.0f;
  vengine::Vector3 VehicleInitPos;
  vengine::Vector3 CameraInitPos;
  float CameraInitOrthographicSize = 0.0f;
  float CurveSmoothness = 0.0f;
  int MapSegmentCount = 0;
  int PointCount = 0;
  float Xspacing = 0.0f;
  float CoefA = 0.0f, CoefB = 0.0f, CoefC = 0.0f, CoefD = 0.0f, CoefE = 0.0f, CoefF = 0.0f;
  float GoldCoefA = 0.0f, GoldCoefB = 0.0f, GoldCoefC = 0.0f, GoldCoefD = 0.0f;

  /// The number of the level whose milestone is next: ⌈NextLevelDistance / LevelDistance⌉ in
  /// 32-bit floats; 1 when the spacing is not positive.
  int Level() const;

  /// A record with the row's values; progress fields (MaxDistance, NextLevelDistance,
  /// IsUnlock) are left for the catalogue to fill.
  static MapInfo FromRow(const DRMapConfig& row);
};

}  // namespace Velmora
