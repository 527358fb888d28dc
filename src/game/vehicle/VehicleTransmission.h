#pragma once
// The transmission has no state of its own: the drive shares live in the transmission
// coefficients of the vehicle's data, which the tire part reads.

#include <memory>

#include "engine/core/Component.h"
#include "game/vehicle/IVehiclePart.h"

namespace Velmora {

class VehicleTransmission : public vengine::Component, public IVehiclePart {
 public:
  void Setup(IVehicle*, std::shared_ptr<VehicleData>) override {}
};

}  // namespace Velmora
