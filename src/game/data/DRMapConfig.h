/*
 * Holds one map row as plain values with read-only access. The schema points at the private fields
 * to fill them, and the getters return those fields unchanged, with no range check or conversion.
 * A row that has not been filled holds zeros, an empty name and empty position lists.
 */
#pragma once
// Row of the "MapConfig" table. One map: start placement, price, milestones, gravity and the height formula.
// Columns, in file order, are declared once in Schema().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/datatable/DataRowSchema.h"

namespace Velmora {

class DRMapConfig : public vengine::SchemaDataRow<DRMapConfig> {
 public:
  // A view of a string literal, so it stays valid for the whole run.
  static std::string_view RowTypeName() { return "DRMapConfig"; }
  static const vengine::DataRowSchema<DRMapConfig>& Schema();

  const std::string& MapName() const { return _mapName; }
  // The length comes from the data and is not checked here, so callers have to test it before
  // indexing. The reference is good only as long as the row lives.
  const std::vector<float>& VehicleInitPos() const { return _vehicleInitPos; }
  const std::vector<float>& CameraInitPos() const { return _cameraInitPos; }
  float CameraInitOrthographicSize() const { return _cameraInitOrthographicSize; }
  // Kept as an integer, as is HasBridge; turning it into a yes or no is left to the caller.
  std::int32_t IsUnlock() const { return _isUnlock; }
  std::int32_t HasBridge() const { return _hasBridge; }
  std::int32_t UnlockGold() const { return _unlockGold; }
  // The spelling matches the column name in Schema().
  std::int32_t InitialLeveDistance() const { return _initialLeveDistance; }
  std::int32_t LevelDistance() const { return _levelDistance; }
  std::int32_t MapSegmentCount() const { return _mapSegmentCount; }
  float Gravity() const { return _gravity; }
  std::int32_t PointCount() const { return _pointCount; }
  float CurveSmoothness() const { return _curveSmoothness; }
  float Xspacing() const { return _xspacing; }
  // The coefficients are handed out raw; this class does not evaluate the height formula itself.
  float CoefA() const { return _coefA; }
  float CoefB() const { return _coefB; }
  float CoefC() const { return _coefC; }
  float CoefD() const { return _coefD; }
  float CoefE() const { return _coefE; }
  float CoefF() const { return _coefF; }
  float GoldCoefA() const { return _goldCoefA; }
  float GoldCoefB() const { return _goldCoefB; }
  float GoldCoefC() const { return _goldCoefC; }
  float GoldCoefD() const { return _goldCoefD; }

  // Compares every field, the id included. Floats must match exactly, and a NaN makes a row
  // unequal even to itself.
  bool operator==(const DRMapConfig&) const = default;

 private:
  // Filled through the schema like the rest, though this class declares no getter for it.
  std::int32_t _id = 0;
  std::string _mapName;
  std::vector<float> _vehicleInitPos;
  std::vector<float> _cameraInitPos;
  float _cameraInitOrthographicSize = 0.0f;
  std::int32_t _isUnlock = 0;
  std::int32_t _hasBridge = 0;
  std::int32_t _unlockGold = 0;
  std::int32_t _initialLeveDistance = 0;
  std::int32_t _levelDistance = 0;
  std::int32_t _mapSegmentCount = 0;
  float _gravity = 0.0f;
  std::int32_t _pointCount = 0;
  float _curveSmoothness = 0.0f;
  float _xspacing = 0.0f;
  float _coefA = 0.0f;
  float _coefB = 0.0f;
  float _coefC = 0.0f;
  float _coefD = 0.0f;
  float _coefE = 0.0f;
  float _coefF = 0.0f;
  float _goldCoefA = 0.0f;
  float _goldCoefB = 0.0f;
  float _goldCoefC = 0.0f;
  float _goldCoefD = 0.0f;
};

}  // namespace Velmora
