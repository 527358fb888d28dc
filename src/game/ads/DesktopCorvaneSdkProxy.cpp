/*
 * Stands in for the SDK on desktop: the backend's static calls arrive in Answer, while setters and
 * Report play the SDK's side. One mutex guards the listener and both ready flags, since calls may
 * come from different threads.
 */
#include "game/ads/DesktopCorvaneSdkProxy.h"

#include <thread>

#include "game/ads/CorvaneAdManager.h"

namespace Velmora {

// The registered handler captures this, so the destructor must unregister it before the object
// goes away.
DesktopCorvaneSdkProxy::DesktopCorvaneSdkProxy(std::shared_ptr<DesktopAndroidBridge> bridge) : _bridge(std::move(bridge)) {
  _bridge->RegisterClass(CorvaneAdManager::ProxyClass,
                         [this](const std::string& method, const AndroidArgs& args) { return Answer(method, args); });
}

DesktopCorvaneSdkProxy::~DesktopCorvaneSdkProxy() { _bridge->UnregisterClass(CorvaneAdManager::ProxyClass); }

AndroidValue DesktopCorvaneSdkProxy::Answer(const std::string& method, const AndroidArgs& args) {
  std::lock_guard lock(_mutex);
  if (method == "setProxyADListener") {
    if (!args.empty()) {
      // An argument of another type leaves the earlier listener in place.
      if (auto* proxy = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&args[0])) _listener = *proxy;
    }
    return {};
  }
  if (method == "isInterReady") return _interReady;
  if (method == "isRewardVideoReady") return _rewardReady;
  // Showing uses up the loaded ad: readiness stays false until SetInterReady(true). No report is
  // sent from here.
  if (method == "showInter") {
    _interReady = false;
    return {};
  }
  if (method == "showRewardVideo") {
    _rewardReady = false;
    return {};
  }
  return {};
}

void DesktopCorvaneSdkProxy::SetInterReady(bool ready) {
  std::lock_guard lock(_mutex);
  _interReady = ready;
}

void DesktopCorvaneSdkProxy::SetRewardVideoReady(bool ready) {
  std::lock_guard lock(_mutex);
  _rewardReady = ready;
}

bool DesktopCorvaneSdkProxy::HasListener() const {
  std::lock_guard lock(_mutex);
  return _listener != nullptr;
}

bool DesktopCorvaneSdkProxy::Report(const std::string& method, AndroidArgs args) {
  std::shared_ptr<AndroidJavaProxy> listener;
  {
    std::lock_guard lock(_mutex);
    // Copied under the lock and called outside it, because a listener that called back into Answer
    // would deadlock on the non-recursive mutex.
    listener = _listener;
  }
  if (!listener) return false;
  std::thread sdkThread([listener, method, args = std::move(args)] { listener->Invoke(method, args); });
  // With the Corvane listener, returning means the report is queued, not yet handled.
  sdkThread.join();
  return true;
}

}  // namespace Velmora
