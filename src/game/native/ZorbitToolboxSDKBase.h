#pragma once
// The publisher's toolbox, platform-neutral part: defaults that do nothing, the tracking
// consent states and the callbacks the native side would raise. Everything is static.

#include <functional>
#include <optional>
#include <string>

namespace Velmora {

class ZorbitToolboxSDKBase {
 public:
  static constexpr int ATTStatusNotDetermined = 0;
  static constexpr int ATTStatusRestricted = 1;
  static constexpr int ATTStatusDenied = 2;
  static constexpr int ATTStatusAuthorized = 3;
  static constexpr const char* SDK_VERSION = "1.3.2";

  static inline std::function<void(bool isSuccess, const std::string& errorMessage)> onShareComplete;
  static inline std::function<void(int status)> onReqeustATTComplete;
  static inline std::function<void(bool isShown)> onATTGuideShown;
  static inline std::function<void()> onATTGuideClosed;
  static inline std::function<void(bool isConfirm)> onATTGuideClicked;

  static void vibrateHeavy() {}
  static void vibrateMedium() {}
  static void vibrateLight() {}
  static void shareWithText(const std::string&) {}
  static void shareWithUrl(const std::string&) {}
  static void shareWithImage(const std::string&) {}
  static void shareWithTitleAndUrl(const std::string&, const std::string&) {}
  static void requestATT() {}
  static void showATTGuideView() {}
  /// Text results; nothing stands for the native side's null.
  static std::optional<std::string> getPackageName() { return std::string(); }
  static std::optional<std::string> getAppVersionName() { return std::string(); }
  static std::optional<std::string> getAppVersionCode() { return std::string(); }
  static int getATTStatus() { return ATTStatusNotDetermined; }
  static std::optional<std::string> getIDFA() { return std::nullopt; }
};

}  // namespace Velmora
