#pragma once
// The toolbox on Android: each operation calls the static method of the same name of
// "com.zorbit.tools.api.ZorbitToolbox" with the host activity first. The activity is read
// once, when the class is first used, from the game activity's static field "currentActivity".

#include <optional>
#include <string>
#include <vector>

#include "game/native/AndroidBridge.h"
#include "game/native/ZorbitToolboxSDKBase.h"

namespace Velmora {

class ZorbitToolboxSDKAndroid : public ZorbitToolboxSDKBase {
 public:
  static constexpr const char* ToolboxClass = "com.zorbit.tools.api.ZorbitToolbox";
  /// The game's activity class (SDL's activity subclassed by the Android project).
  static constexpr const char* PlayerClass = "com.velmora.drive.VelmoraActivity";

  static void vibrateHeavy();
  static void vibrateMedium();
  static void vibrateLight();
  static void shareWithText(const std::string& text);
  static void shareWithUrl(const std::string& url);
  /// Not supported on Android: logs and makes no call.
  static void shareWithImage(const std::string& imagePath);
  static void shareWithTitleAndUrl(const std::string& title, const std::string& url);
  static std::optional<std::string> getPackageName();
  static std::optional<std::string> getAppVersionName();
  static std::optional<std::string> getAppVersionCode();

 private:
  static const AndroidValue& currentActivity();
  static AndroidValue Call(const char* method, AndroidArgs extra = {});
  /// The object's text form, or nothing for null.
  static std::optional<std::string> Text(const AndroidValue& value);
};

}  // namespace Velmora
