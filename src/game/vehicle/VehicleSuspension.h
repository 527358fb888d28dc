#pragma once
// The springs of the wheel joints: frequency, damping ratio, axis angle per wheel, and the
// body-side anchor height of every wheel (in the vehicle's own units, so it follows the
// vehicle's scale). At set-up each wheel is placed at its new anchor, so the springs start at rest
// length instead of snapping.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/IVehiclePart.h"

namespace vengine {
class WheelJoint2D;
}

namespace Velmora {

class VehicleSuspension : public vengine::Component, public IVehiclePart {
 public:
  void SetWheels(std::vector<vengine::WheelJoint2D*> wheels);
  void Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) override;
  int WheelCount() const { return static_cast<int>(_wheels.size()); }

 private:
  std::vector<vengine::Ref<vengine::WheelJoint2D>> _wheels;
};

}  // namespace Velmora
