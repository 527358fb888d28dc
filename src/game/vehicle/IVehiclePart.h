#pragma once
// A part of a vehicle that takes the vehicle's parameters when the vehicle is shown.

#include <memory>

namespace Velmora {

class IVehicle;
class VehicleData;

class IVehiclePart {
 public:
  virtual ~IVehiclePart() = default;
  /// Called at every showing; `partData` stays valid while the vehicle is shown.
  virtual void Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) = 0;
};

}  // namespace Velmora
