#pragma once
// The scene object iOS callbacks of the toolbox are addressed to. It has nothing to do here.

#include "engine/core/Component.h"

namespace Velmora {

class ZorbitToolboxIOSProxy : public vengine::Component {};

}  // namespace Velmora
