#pragma once
// The plain device preferences the ad code reads and writes (pacing keys, banner size).

namespace velmora {
class DevicePreferences;
}

namespace Velmora {

/// The registry's device preferences, or null when the settings service is not up.
velmora::DevicePreferences* AdDevicePreferences();

}  // namespace Velmora
