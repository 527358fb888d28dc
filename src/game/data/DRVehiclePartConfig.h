#pragma once
// Row of the "VehiclePartConfig" table. One upgradable part of a vehicle; rows of one vehicle keep their file order.
// Columns, in file order, are declared once in Schema().

#include <array>
#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/datatable/DataRowSchema.h"

namespace Velmora {

class DRVehiclePartConfig : public vengine::SchemaDataRow<DRVehiclePartConfig> {
 public:
  static std::string_view RowTypeName() { return "DRVehiclePartConfig"; }
  static const vengine::DataRowSchema<DRVehiclePartConfig>& Schema();

  const std::string& VehiclePartName() const { return _vehiclePartName; }
  const std::string& VehiclePartIcon() const { return _vehiclePartIcon; }
  const std::string& VehiclePartDesc() const { return _vehiclePartDesc; }
  std::int32_t VehicleId() const { return _vehicleId; }
  std::int32_t MaxLevel() const { return _maxLevel; }
  float UpgradeFactor() const { return _upgradeFactor; }
  std::int32_t PartType() const { return _partType; }
  const std::vector<float>& Param1() const { return _param1; }
  const std::vector<float>& Param2() const { return _param2; }
  const std::vector<float>& Param3() const { return _param3; }
  const std::vector<float>& Param4() const { return _param4; }
  const std::vector<float>& Param5() const { return _param5; }

  /// Number of parameter columns (Param1 .. Param5).
  static constexpr int ParamCount = 5;
  /// The parameter array whose key is `id` (1 .. 5); throws std::out_of_range
  /// "GetParam with invalid id '{0}'." otherwise.
  const std::vector<float>& GetParam(int id) const;
  /// The parameter array at position `index` (0 .. 4); throws std::out_of_range
  /// "GetParamAt with invalid index '{0}'." otherwise.
  const std::vector<float>& GetParamAt(int index) const;

  /// Refuses MaxLevel below 2: level values divide by MaxLevel - 1.
  bool AfterParse(vengine::ParseError& error);

  bool operator==(const DRVehiclePartConfig&) const = default;

 private:
  using ParamField = std::vector<float> DRVehiclePartConfig::*;
  /// The (key, parameter) pairs, key 1 for Param1 .. key 5 for Param5.
  static const std::array<std::pair<int, ParamField>, ParamCount> m_Param;

  std::int32_t _id = 0;
  std::string _vehiclePartName;
  std::string _vehiclePartIcon;
  std::string _vehiclePartDesc;
  std::int32_t _vehicleId = 0;
  std::int32_t _maxLevel = 0;
  float _upgradeFactor = 0.0f;
  std::int32_t _partType = 0;
  std::vector<float> _param1;
  std::vector<float> _param2;
  std::vector<float> _param3;
  std::vector<float> _param4;
  std::vector<float> _param5;
};

}  // namespace Velmora
