#pragma once
// The ad backend for channels that use the closed Android ad SDK behind the Java class
// "com.qnsdk.plugin.QNSDKProxy". The SDK manages its own ad units (no id or scene is passed)
// and reports through a Java interface that `CorvaneSDKListener` implements. Reports arrive on
// the SDK's thread; the listener hands each one to the main thread before it touches the ad
// system, and reward callbacks are queued on the dispatcher once more from there.

#include <functional>
#include <memory>
#include <string>

#include "game/ads/BaseAdManager.h"
#include "game/native/AndroidBridge.h"

namespace Velmora {

class CorvaneAdManager : public BaseAdManager {
 public:
  static constexpr const char* ADS_TYPE_BANNER = "banner";
  static constexpr const char* ADS_TYPE_INTERSTITIAL = "interstitial";
  static constexpr const char* ADS_TYPE_REWARDED = "rewardVideo";
  static constexpr const char* ADS_TYPE_FULLSCREEN = "fullScreenVideo";
  static constexpr const char* ADS_TYPE_SPLASH = "splash";
  static constexpr const char* ProxyClass = "com.qnsdk.plugin.QNSDKProxy";
  static constexpr const char* ListenerInterface = "com.qnsdk.plugin.listener.QNProxyADListener";

  class CorvaneSDKListener : public AndroidJavaProxy {
   public:
    using ClosedHandler = std::function<void(const std::string& type, const std::string& id)>;

    CorvaneSDKListener();
    ~CorvaneSDKListener() override;

    /// Called by the SDK on its own thread; the report is handled on the main thread.
    AndroidValue Invoke(const std::string& method, const AndroidArgs& args) override;
    void SetManager(CorvaneAdManager* manager);

    ClosedHandler interAdClosed;   ///< runs on the main thread after an interstitial closed
    ClosedHandler rewardAdClosed;  ///< runs on the main thread after a reward was granted

   private:
    struct Link;
    /// Handles one report on the main thread.
    void Handle(CorvaneAdManager& manager, const std::string& method, const AndroidArgs& args);
    std::shared_ptr<Link> _link;
  };

  /// Creates the proxy object only; no listener is registered (InitAd is not called).
  CorvaneAdManager();
  /// Creates the proxy object, then initialises with automatic first loading off.
  CorvaneAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener,
                   std::shared_ptr<AndroidBridge> bridge = nullptr);
  ~CorvaneAdManager() override;

  bool IsFullscreenLoaded(const std::string& adId) override;
  bool IsRewardLoaded(const std::string& adId) override;
  void DoShowSplash() override {}
  void DoShowFullScreenVideoAd(const std::string& adId) override;
  void DoShowFullScreenVideoAd(const std::string& adId, const std::string& sceneId) override;
  void DoShowRewardAd(const std::string& adId) override;
  void InitAd() override;

  const std::shared_ptr<CorvaneSDKListener>& SdkListener() const { return _sdkListener; }
  const AndroidValue& Client() const { return _client; }

 private:
  friend class CorvaneSDKListener;
  void OnAdClosed(const std::string& type, const std::string& id);
  void Report(void (AdListener::*method)(const AdInfo&), AdInfo info);

  std::shared_ptr<AndroidBridge> _bridge;
  AndroidValue _client;
  std::shared_ptr<CorvaneSDKListener> _sdkListener;
};

}  // namespace Velmora
