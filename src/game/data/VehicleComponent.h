#pragma once
// The vehicle catalogue: vehicles and their parts, ownership, selection and upgrades.

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class VehicleComponent : public velmora::FrameworkComponent {
 public:
  /// Builds the vehicle records from the vehicle and part tables.
  void Init();
};

}  // namespace Velmora
