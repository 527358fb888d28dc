#pragma once
// The toolbox as game code names it: the Android implementation on this platform family.

#include "game/native/ZorbitToolboxSDKAndroid.h"

namespace Velmora {

class ZorbitToolboxSDK : public ZorbitToolboxSDKAndroid {};

}  // namespace Velmora
