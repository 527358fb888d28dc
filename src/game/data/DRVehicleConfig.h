/*
 * Stores one vehicle's tuning and shop values as private members and exposes them through const
 * getters. The strings and arrays come back as references into the row, so they are usable only
 * while the row lives. Members start at zero or empty, and this class adds no range or length
 * checks.
 */
#pragma once
// Row of the "VehicleConfig" table. One vehicle: price, fuel, per-wheel arrays and list order.
// Columns, in file order, are declared once in Schema().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/datatable/DataRowSchema.h"

namespace Velmora {

class DRVehicleConfig : public vengine::SchemaDataRow<DRVehicleConfig> {
 public:
  static std::string_view RowTypeName() { return "DRVehicleConfig"; }
  static const vengine::DataRowSchema<DRVehicleConfig>& Schema();

  const std::string& VehicleName() const { return _vehicleName; }
  const std::string& VehicleDesc() const { return _vehicleDesc; }
  const std::string& TemplateName() const { return _templateName; }
  // Stays the raw integer of the cell; nothing here converts it to bool or limits it to 0 and 1.
  // The same holds for IsThrowIn().
  std::int32_t IsUnlock() const { return _isUnlock; }
  std::int32_t UnlockType() const { return _unlockType; }
  std::int32_t UnlockGold() const { return _unlockGold; }
  std::int32_t IsThrowIn() const { return _isThrowIn; }
  float Fuel() const { return _fuel; }
  float FuelConsumptionPerSecond() const { return _fuelConsumptionPerSecond; }
  // Can be empty, as in a default-constructed row, so check size() before indexing. This applies
  // to the suspension and wheel arrays too.
  const std::vector<float>& TransmissionCoefficients() const { return _transmissionCoefficients; }
  float Scale() const { return _scale; }
  float DownForce() const { return _downForce; }
  float MotorSpeedAcceleration() const { return _motorSpeedAcceleration; }
  float SuspensionAnchor() const { return _suspensionAnchor; }
  const std::vector<float>& SuspensionAngle() const { return _suspensionAngle; }
  const std::vector<float>& WheelSize() const { return _wheelSize; }
  const std::vector<float>& WheelMass() const { return _wheelMass; }
  std::int32_t Order() const { return _order; }

  // Compares floats exactly and arrays by length and then element, so a row holding NaN is unequal
  // even to itself.
  bool operator==(const DRVehicleConfig&) const = default;

 private:
  // Has no getter in this class, yet it takes part in operator==.
  std::int32_t _id = 0;
  std::string _vehicleName;
  std::string _vehicleDesc;
  std::string _templateName;
  std::int32_t _isUnlock = 0;
  std::int32_t _unlockType = 0;
  std::int32_t _unlockGold = 0;
  std::int32_t _isThrowIn = 0;
  float _fuel = 0.0f;
  float _fuelConsumptionPerSecond = 0.0f;
  std::vector<float> _transmissionCoefficients;
  float _scale = 0.0f;
  float _downForce = 0.0f;
  float _motorSpeedAcceleration = 0.0f;
  float _suspensionAnchor = 0.0f;
  std::vector<float> _suspensionAngle;
  std::vector<float> _wheelSize;
  std::vector<float> _wheelMass;
  std::int32_t _order = 0;
};

}  // namespace Velmora
