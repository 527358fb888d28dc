/*
 * Sends a single vibration pattern to Java if the player's setting allows it.
 */
#include "game/native/NativeUtil.h"

#include <cstdint>
#include <vector>

#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/native/AndroidBridge.h"

namespace Velmora {

void NativeUtil::Vibrate(int ms, int rate, int) {
  // Before the setting component exists, vibration counts as enabled.
  const bool enabled = GameEntry::Setting ? GameEntry::Setting->GetBool("Setting.Vibrate", true) : true;
  if (!enabled) return;
  // `Vibrate(40, 10, 0)` sends [10, 40, 0, 0].
  std::vector<std::int64_t> pattern{rate, ms, 0, 0};
  AndroidBridge::Current()->CallStatic(ClassName, "vibrate", {AndroidValue(std::move(pattern)), AndroidValue(std::int32_t{-1})});
}

}  // namespace Velmora
