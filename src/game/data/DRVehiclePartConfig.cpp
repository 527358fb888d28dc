/*
 * Binds the columns of a part row to its members, serves the five parameter arrays by key or by
 * position, and checks the level limit after parsing. Schema() holds the column bindings, while
 * m_Param lists the parameter members again for GetParam() and GetParamAt(). Both lookups return
 * references into the row and throw on a bad argument instead of returning an empty array.
 */
#include "game/data/DRVehiclePartConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Velmora {

const vengine::DataRowSchema<DRVehiclePartConfig>& DRVehiclePartConfig::Schema() {
  using vengine::DataColumn;
  // Built on the first call and shared by later ones; being local, it does not depend on the
  // initialization order of other files.
  static const vengine::DataRowSchema<DRVehiclePartConfig> schema{
      DataColumn("Id", &DRVehiclePartConfig::_id),
      DataColumn("VehiclePartName", &DRVehiclePartConfig::_vehiclePartName),
      DataColumn("VehiclePartIcon", &DRVehiclePartConfig::_vehiclePartIcon),
      DataColumn("VehiclePartDesc", &DRVehiclePartConfig::_vehiclePartDesc),
      DataColumn("VehicleId", &DRVehiclePartConfig::_vehicleId),
      DataColumn("MaxLevel", &DRVehiclePartConfig::_maxLevel),
      DataColumn("UpgradeFactor", &DRVehiclePartConfig::_upgradeFactor),
      DataColumn("PartType", &DRVehiclePartConfig::_partType),
      DataColumn("Param1", &DRVehiclePartConfig::_param1),
      DataColumn("Param2", &DRVehiclePartConfig::_param2),
      DataColumn("Param3", &DRVehiclePartConfig::_param3),
      DataColumn("Param4", &DRVehiclePartConfig::_param4),
      DataColumn("Param5", &DRVehiclePartConfig::_param5),
  };
  return schema;
}

// Holds pointers to members, not data, so one static table serves all rows. Entries must stay in
// key order, because GetParamAt() uses the position and ignores the key.
const std::array<std::pair<int, DRVehiclePartConfig::ParamField>, DRVehiclePartConfig::ParamCount>
    DRVehiclePartConfig::m_Param{{
        {1, &DRVehiclePartConfig::_param1},
        {2, &DRVehiclePartConfig::_param2},
        {3, &DRVehiclePartConfig::_param3},
        {4, &DRVehiclePartConfig::_param4},
        {5, &DRVehiclePartConfig::_param5},
    }};

const std::vector<float>& DRVehiclePartConfig::GetParam(int id) const {
  for (const auto& [key, field] : m_Param) {
    if (key == id) return this->*field;
  }
  throw std::out_of_range(fmt::format("GetParam with invalid id '{0}'.", id));
}

// Counts from 0 where GetParam() counts from 1: GetParamAt(3) gives _param4, but GetParam(3) gives
// _param3.
const std::vector<float>& DRVehiclePartConfig::GetParamAt(int index) const {
  if (index < 0 || index >= ParamCount) {
    throw std::out_of_range(fmt::format("GetParamAt with invalid index '{0}'.", index));
  }
  return this->*(m_Param[static_cast<std::size_t>(index)].second);
}

bool DRVehiclePartConfig::AfterParse(vengine::ParseError& error) {
  if (_maxLevel < 2) {
    // The 5 matches the zero-based place of MaxLevel in Schema(), where Id is 0.
    return error.Fail(5, "MaxLevel", fmt::format("MaxLevel {} is below 2", _maxLevel));
  }
  return true;
}

}  // namespace Velmora
