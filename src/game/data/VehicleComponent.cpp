#include "game/data/VehicleComponent.h"

namespace Velmora {

void VehicleComponent::Init() {}

}  // namespace Velmora
