#pragma once
// The toolbox on iOS: the platform-neutral defaults, nothing more.

#include "game/native/ZorbitToolboxSDKBase.h"

namespace Velmora {

class ZorbitToolboxSDKIOS : public ZorbitToolboxSDKBase {};

}  // namespace Velmora
