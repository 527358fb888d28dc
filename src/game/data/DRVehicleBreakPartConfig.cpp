/*
 * Ties the columns of a breakable-part row to the members that receive them.
 */
#include "game/data/DRVehicleBreakPartConfig.h"

namespace Velmora {

const vengine::DataRowSchema<DRVehicleBreakPartConfig>& DRVehicleBreakPartConfig::Schema() {
  using vengine::DataColumn;
  // Built on the first call and constant afterwards, so all rows share it. The entries keep the
  // column order.
  static const vengine::DataRowSchema<DRVehicleBreakPartConfig> schema{
      DataColumn("Id", &DRVehicleBreakPartConfig::_id),
      DataColumn("PartId", &DRVehicleBreakPartConfig::_partId),
      DataColumn("VehicleId", &DRVehicleBreakPartConfig::_vehicleId),
      DataColumn("BreakForce", &DRVehicleBreakPartConfig::_breakForce),
      DataColumn("BreakCount", &DRVehicleBreakPartConfig::_breakCount),
  };
  return schema;
}

}  // namespace Velmora
