/*
 * Turns vibration calls reaching the desktop bridge into rumbles by registering one fake for each
 * of two Java classes. Each fake owns a copy of the hook, and both answer nothing, whether or not
 * a pad rumbled.
 */
#include "game/native/DesktopVibration.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/input/InputState.h"
#include "game/native/AndroidBridge.h"
#include "game/native/NativeUtil.h"
#include "game/native/ZorbitToolboxSDKAndroid.h"

namespace Velmora {

void InstallDesktopVibration(DesktopAndroidBridge& bridge, RumbleHook rumble) {
  bridge.RegisterClass(NativeUtil::ClassName, [rumble](const std::string& method, const AndroidArgs& args) -> AndroidValue {
    if (method != "vibrate" || args.empty() || !rumble) return {};
    if (const auto* pattern = std::get_if<std::vector<std::int64_t>>(&args[0])) {
      std::int64_t on = 0;
      // On-times are the odd entries: [10, 40, 0, 0] from `NativeUtil::Vibrate` gives 40 ms.
      for (std::size_t i = 1; i < pattern->size(); i += 2) on += std::max<std::int64_t>((*pattern)[i], 0);
      if (on > 0) rumble(0.8f, 0.8f, static_cast<int>(std::min<std::int64_t>(on, 10000)));
    }
    return {};
  });
  // This fake receives the toolbox's other calls too, so `getPackageName` gets nothing back while
  // it is installed.
  bridge.RegisterClass(ZorbitToolboxSDKAndroid::ToolboxClass, [rumble](const std::string& method, const AndroidArgs&) -> AndroidValue {
    if (!rumble) return {};
    if (method == "vibrateHeavy") rumble(1.0f, 1.0f, 80);
    if (method == "vibrateMedium") rumble(0.6f, 0.6f, 50);
    if (method == "vibrateLight") rumble(0.3f, 0.3f, 30);
    return {};
  });
}

RumbleHook GamepadRumble(const vengine::InputState& input) {
  return [&input](float low, float high, int ms) {
    for (int i = 0; i < input.gamepadCount(); ++i) {
      const vengine::Gamepad* pad = input.GetGamepad(i);
      // `Rumble` is tried last, and a refusal moves on to the next pad.
      if (pad && pad->connected() && pad->Rumble(low, high, ms)) return true;
    }
    return false;
  };
}

}  // namespace Velmora
