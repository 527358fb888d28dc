#pragma once
// A desktop fake of the Java class "com.qnsdk.plugin.QNSDKProxy": it answers the static calls
// of the Corvane backend through the desktop Android bridge, keeps the registered listener, and
// sends reports to it from a thread of its own, the way the SDK does on a phone.

#include <memory>
#include <mutex>
#include <string>

#include "game/native/AndroidBridge.h"

namespace Velmora {

class DesktopCorvaneSdkProxy {
 public:
  /// Registers itself for the proxy class on `bridge`.
  explicit DesktopCorvaneSdkProxy(std::shared_ptr<DesktopAndroidBridge> bridge);
  ~DesktopCorvaneSdkProxy();

  void SetInterReady(bool ready);
  void SetRewardVideoReady(bool ready);
  /// Calls the listener's `method` with `args` on a separate thread and waits for it to return.
  bool Report(const std::string& method, AndroidArgs args = {});
  bool HasListener() const;

 private:
  AndroidValue Answer(const std::string& method, const AndroidArgs& args);

  std::shared_ptr<DesktopAndroidBridge> _bridge;
  mutable std::mutex _mutex;
  std::shared_ptr<AndroidJavaProxy> _listener;
  bool _interReady = false;
  bool _rewardReady = false;
};

}  // namespace Velmora
