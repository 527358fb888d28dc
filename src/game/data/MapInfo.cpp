/*
 * Turns a map table row into a run-time record and derives the level number from that record's
 * milestones. Level reads NextLevelDistance, which FromRow does not set, so it has to be called
 * after the catalogue has filled that field.
 */
#include "game/data/MapInfo.h"

#include <cmath>
#include <vector>

#include "game/data/DRMapConfig.h"

namespace Velmora {

namespace {
vengine::Vector3 Vector3Of(const std::vector<float>& v) {
  // Missing components become 0: a list of two numbers gives z = 0 and an empty list gives the
  // origin. Values after the third are ignored.
  return {v.size() > 0 ? v[0] : 0.0f, v.size() > 1 ? v[1] : 0.0f, v.size() > 2 ? v[2] : 0.0f};
}
}  // namespace

int MapInfo::Level() const {
  if (LevelDistance <= 0) return 1;
  // Example: next milestone 250 with spacing 100 gives 2.5, so level 3; an integer division would
  // have dropped the half and given 2.
  const float quotient = static_cast<float>(NextLevelDistance) / static_cast<float>(LevelDistance);
  const double level = std::ceil(static_cast<double>(quotient));
  return level >= 2147483647.0 ? 2147483647 : static_cast<int>(level);
}

MapInfo MapInfo::FromRow(const DRMapConfig& row) {
  MapInfo info;
  info.Id = row.Id();
  info.MapName = row.MapName();
  info.InitialLevelDistance = row.InitialLeveDistance();
  info.LevelDistance = row.LevelDistance();
  info.UnlockGold = row.UnlockGold();
  info.HasBridge = row.HasBridge() == 1;
  info.Gravity = row.Gravity();
  info.VehicleInitPos = Vector3Of(row.VehicleInitPos());
  info.CameraInitPos = Vector3Of(row.CameraInitPos());
  info.CameraInitOrthographicSize = row.CameraInitOrthographicSize();
  info.CurveSmoothness = row.CurveSmoothness();
  info.MapSegmentCount = row.MapSegmentCount();
  info.PointCount = row.PointCount();
  info.Xspacing = row.Xspacing();
  info.CoefA = row.CoefA();
  info.CoefB = row.CoefB();
  info.CoefC = row.CoefC();
  info.CoefD = row.CoefD();
  info.CoefE = row.CoefE();
  info.CoefF = row.CoefF();
  info.GoldCoefA = row.GoldCoefA();
  info.GoldCoefB = row.GoldCoefB();
  info.GoldCoefC = row.GoldCoefC();
  info.GoldCoefD = row.GoldCoefD();
  return info;
}

}  // namespace Velmora
