/*
 * Gives ad code the device preferences, looked up on each call and not cached.
 */
#include "game/ads/AdPreferences.h"

#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"

namespace Velmora {

vengine::DevicePreferences* AdDevicePreferences() {
  return GameEntry::Setting ? GameEntry::Setting->devicePreferences() : nullptr;
}

}  // namespace Velmora
