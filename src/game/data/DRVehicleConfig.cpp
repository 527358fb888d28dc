/*
 * Ties the columns of a vehicle row to the members of DRVehicleConfig, so that the layout of the
 * table is written down in one place.
 */
#include "game/data/DRVehicleConfig.h"

namespace Velmora {

const vengine::DataRowSchema<DRVehicleConfig>& DRVehicleConfig::Schema() {
  using vengine::DataColumn;
  // A function-local static is built on first use, which avoids depending on the order in which
  // globals of other source files are set up. When a column is added or moved, its entry has to
  // take the same position here.
  static const vengine::DataRowSchema<DRVehicleConfig> schema{
      DataColumn("Id", &DRVehicleConfig::_id),
      DataColumn("VehicleName", &DRVehicleConfig::_vehicleName),
      DataColumn("VehicleDesc", &DRVehicleConfig::_vehicleDesc),
      DataColumn("TemplateName", &DRVehicleConfig::_templateName),
      DataColumn("IsUnlock", &DRVehicleConfig::_isUnlock),
      DataColumn("UnlockType", &DRVehicleConfig::_unlockType),
      DataColumn("UnlockGold", &DRVehicleConfig::_unlockGold),
      DataColumn("IsThrowIn", &DRVehicleConfig::_isThrowIn),
      DataColumn("Fuel", &DRVehicleConfig::_fuel),
      DataColumn("FuelConsumptionPerSecond", &DRVehicleConfig::_fuelConsumptionPerSecond),
      DataColumn("TransmissionCoefficients", &DRVehicleConfig::_transmissionCoefficients),
      DataColumn("Scale", &DRVehicleConfig::_scale),
      DataColumn("DownForce", &DRVehicleConfig::_downForce),
      DataColumn("MotorSpeedAcceleration", &DRVehicleConfig::_motorSpeedAcceleration),
      DataColumn("SuspensionAnchor", &DRVehicleConfig::_suspensionAnchor),
      DataColumn("SuspensionAngle", &DRVehicleConfig::_suspensionAngle),
      DataColumn("WheelSize", &DRVehicleConfig::_wheelSize),
      DataColumn("WheelMass", &DRVehicleConfig::_wheelMass),
      DataColumn("Order", &DRVehicleConfig::_order),
  };
  // The reference stays good for the rest of the run, because the schema is static.
  return schema;
}

}  // namespace Velmora
