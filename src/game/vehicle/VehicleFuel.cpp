/*
 * Keeps the fuel level inside the shared VehicleData, so the vehicle's gauge and death check read
 * the same number that is filled and drained here.
 */
#include "game/vehicle/VehicleFuel.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/data/VehicleData.h"

namespace Velmora {

void VehicleFuel::Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) {
  VehicleEnergyPart::Setup(vehicle, std::move(partData));
  // Read through _partData, since the parameter has been moved from.
  if (_partData) _partData->_remainFuel = _partData->_fuel;
}

void VehicleFuel::Fill(float energy) {
  if (!_partData) return;
  _partData->_remainFuel = vengine::Mathf::Clamp(_partData->_remainFuel + energy, 0.0f, _partData->_fuel);
}

void VehicleFuel::Consume() {
  if (!_partData) return;
  // At 2 units per second, a 0.02 s frame takes 0.04.
  _partData->_remainFuel -= _partData->_fuelConsumptionPerSecond * vengine::Time::deltaTime();
}

}  // namespace Velmora
