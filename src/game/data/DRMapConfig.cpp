/*
 * Ties each column of a map row to the member of DRMapConfig that receives it, in one schema
 * shared by all rows.
 */
#include "game/data/DRMapConfig.h"

namespace Velmora {

// Being a static member, it can take pointers to the private fields, so rows need no public
// setters.
const vengine::DataRowSchema<DRMapConfig>& DRMapConfig::Schema() {
  using vengine::DataColumn;
  // Built on the first call and kept from then on; C++ makes this initialisation happen once even
  // with several threads. The entries stand in column order, so a new column belongs at its place
  // in the file, and a member without an entry keeps its default.
  static const vengine::DataRowSchema<DRMapConfig> schema{
      DataColumn("Id", &DRMapConfig::_id),
      DataColumn("MapName", &DRMapConfig::_mapName),
      DataColumn("VehicleInitPos", &DRMapConfig::_vehicleInitPos),
      DataColumn("CameraInitPos", &DRMapConfig::_cameraInitPos),
      DataColumn("CameraInitOrthographicSize", &DRMapConfig::_cameraInitOrthographicSize),
      DataColumn("IsUnlock", &DRMapConfig::_isUnlock),
      DataColumn("HasBridge", &DRMapConfig::_hasBridge),
      DataColumn("UnlockGold", &DRMapConfig::_unlockGold),
      DataColumn("InitialLeveDistance", &DRMapConfig::_initialLeveDistance),
      DataColumn("LevelDistance", &DRMapConfig::_levelDistance),
      DataColumn("MapSegmentCount", &DRMapConfig::_mapSegmentCount),
      DataColumn("Gravity", &DRMapConfig::_gravity),
      DataColumn("PointCount", &DRMapConfig::_pointCount),
      DataColumn("CurveSmoothness", &DRMapConfig::_curveSmoothness),
      DataColumn("Xspacing", &DRMapConfig::_xspacing),
      DataColumn("CoefA", &DRMapConfig::_coefA),
      DataColumn("CoefB", &DRMapConfig::_coefB),
      DataColumn("CoefC", &DRMapConfig::_coefC),
      DataColumn("CoefD", &DRMapConfig::_coefD),
      DataColumn("CoefE", &DRMapConfig::_coefE),
      DataColumn("CoefF", &DRMapConfig::_coefF),
      DataColumn("GoldCoefA", &DRMapConfig::_goldCoefA),
      DataColumn("GoldCoefB", &DRMapConfig::_goldCoefB),
      DataColumn("GoldCoefC", &DRMapConfig::_goldCoefC),
      DataColumn("GoldCoefD", &DRMapConfig::_goldCoefD),
  };
  return schema;
}

}  // namespace Velmora
