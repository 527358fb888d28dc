#pragma once
// The plain device preferences the ad code reads and writes (pacing keys, banner size).

namespace vengine {
class DevicePreferences;
}

namespace Velmora {

/// The registry's device preferences, or null when the settings service is not up.
vengine::DevicePreferences* AdDevicePreferences();

}  // namespace Velmora
