#pragma once
// One breakable piece of the selected vehicle: the template's piece whose PartId equals Id comes
// off after BreakCount physics steps over BreakForce (the squared length of its joint's
// reaction force).

namespace Velmora {

struct VehicleBreakPartInfo {
  int Id = 0;
  int VehicleId = 0;
  float BreakForce = 0.0f;
  int BreakCount = 0;
};

}  // namespace Velmora
