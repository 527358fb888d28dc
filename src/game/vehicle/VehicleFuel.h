#pragma once
// The fuel tank: full at every showing, `_fuelConsumptionPerSecond` × frame time per Consume
// (no lower clamp: the tank may read slightly below 0 when the run ends), Fill clamps to 0.._fuel.

#include "game/vehicle/VehicleEnergyPart.h"

namespace Velmora {

class VehicleFuel : public VehicleEnergyPart {
 public:
  void Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) override;
  void Fill(float energy) override;
  void Consume() override;
};

}  // namespace Velmora
