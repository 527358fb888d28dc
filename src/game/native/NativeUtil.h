#pragma once
// The game's own native utility on Android ("com.velmora.util.NativeUtil"): pattern
// vibration, gated by the player's vibration setting.

namespace Velmora {

class NativeUtil {
 public:
  static constexpr const char* ClassName = "com.velmora.util.NativeUtil";

  /// Vibrates for `ms` milliseconds after `rate` milliseconds off, unless "Setting.Vibrate"
  /// (default true) is off. Sends the pattern [rate, ms, 0, 0] with −1 (no repeat). `level`
  /// is not used.
  static void Vibrate(int ms, int rate, int level);
};

}  // namespace Velmora
