#pragma once
// Row of the "VehicleBreakPartConfig" table. One breakable part of a vehicle.
// Columns, in file order, are declared once in Schema().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/datatable/DataRowSchema.h"

namespace Velmora {

class DRVehicleBreakPartConfig : public vengine::SchemaDataRow<DRVehicleBreakPartConfig> {
 public:
  static std::string_view RowTypeName() { return "DRVehicleBreakPartConfig"; }
  static const vengine::DataRowSchema<DRVehicleBreakPartConfig>& Schema();

  std::int32_t PartId() const { return _partId; }
  std::int32_t VehicleId() const { return _vehicleId; }
  float BreakForce() const { return _breakForce; }
  std::int32_t BreakCount() const { return _breakCount; }

  bool operator==(const DRVehicleBreakPartConfig&) const = default;

 private:
  std::int32_t _id = 0;
  std::int32_t _partId = 0;
  std::int32_t _vehicleId = 0;
  float _breakForce = 0.0f;
  std::int32_t _breakCount = 0;
};

}  // namespace Velmora
