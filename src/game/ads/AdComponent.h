#pragma once
// The one place the game asks for advertisements. It holds one backend and forwards every
// request to it; before Init (or when disabled) every request logs "Ad Component Disabled!" and
// answers "no". Main thread only.
//
// What callers rely on:
//  - rewarded: send "gt_ad_showreward", then ShowRewardVideo(GetRewardAdId(0), onRewarded). True:
//    the ad is on screen and onRewarded runs later, on the main thread, exactly when the reward is
//    granted. False: no ad was ready; tell the player ("UI/VideoLoading") and grant nothing.
//  - interstitial: ShowFullScreenVideo(GetFullScreenAdId(0), "") once the play count reached the
//    remote "InterstitialAdUnlockPlayCount"; the pacing decides whether it shows.
//  - banner: ShowBanner(GetBannerAdId(0), Bottom, {}) when a view opens, HideBanner when it closes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkComponent.h"
#include "engine/platform/AppEvents.h"
#include "game/ads/AdInfo.h"
#include "game/ads/AdListener.h"
#include "game/ads/BaseAdManager.h"

namespace Velmora {

class AdComponent : public vengine::FrameworkComponent {
 public:
  using Action = BaseAdManager::Action;
  using BackendFactory =
      std::function<std::unique_ptr<BaseAdManager>(const AdConfig&, std::shared_ptr<AdListener>, bool isAutoFirstLoadAds)>;
  static constexpr const char* DisabledWarning = "Ad Component Disabled!";

  AdComponent();
  ~AdComponent() override;

  /// Creates the backend (the mediation backend unless a factory was set) and sets the pacing:
  /// seconds before the first interstitial, between interstitials, games between interstitials,
  /// seconds between splash ads. Does nothing when disabled.
  void Init(int delayInSecondsBeforeFirstInterstitialAd, int delayInSecondsBetweenInterstitialAds,
            int maxGamesBetweenInterstitialAds, int delayInSecondsBetweenSplashAds);
  void UpdateAdCd(int delayInSecondsBeforeFirstInterstitialAd, int delayInSecondsBetweenInterstitialAds,
                  int maxGamesBetweenInterstitialAds, int delayInSecondsBetweenSplashAds);
  /// Takes effect for a backend created afterwards.
  void RegisterAdListener(std::shared_ptr<AdListener> listener) { _adListener = std::move(listener); }
  /// Replaces the backend Init creates (tests and desktop runs).
  void SetBackendFactory(BackendFactory factory) { _backendFactory = std::move(factory); }

  std::string GetRewardAdId(int index) const { return GetAdId(_rewardVideoIds, index); }
  std::string GetBannerAdId(int index) const { return GetAdId(_bannerIds, index); }
  std::string GetFullScreenAdId(int index) const { return GetAdId(_fullScreenIds, index); }
  std::string GetAdId(const std::vector<std::string>& list, int index) const;
  static bool IsNotIndexOutOfRange(int length, int index) { return index >= 0 && index < length; }

  void ShowSplash();
  void LoadBannerAd(const std::string& id);
  void LoadFullScreenVideoAd(const std::string& id);
  void LoadRewardAd(const std::string& id);
  void ShowBanner(const std::string& adId, BannerPosition position, Action onBannerLoaded = {});
  void HideBanner(const std::string& adId);
  void DestroyBanner(const std::string& adId);
  void ShowFullScreenVideo(const std::string& adId, const std::string& sceneId);
  void ShowFullScreenVideo(const std::string& adId, Action onAdClose, const std::string& sceneId);
  bool ShowRewardVideo(const std::string& adId, Action onAdRewarded);
  bool ShowRewardVideo(const std::string& adId, Action onAdRewarded, const std::string& sceneId);
  bool ShowRewardVideo(const std::string& adId, Action onAdRewarded, Action onAdClosed, const std::string& sceneId);
  bool IsShowRewardVideo(const std::string& adId);
  bool IsShowFullScreenVideo(const std::string& adId);
  void InterstitialEntryAdScene(const std::string& adId, const std::string& sceneId);
  void RewardedVideoEntryAdScenario(const std::string& adId, const std::string& sceneId);

  /// The application went to (true) or came back from (false) the background.
  void OnApplicationPause(bool paused);
  /// Calls OnApplicationPause on the platform's background and foreground events from now on.
  void FollowApplicationEvents(vengine::AppEventHub& hub);

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }
  bool IsAutoFirstLoadAds() const { return _isAutoFirstLoadAds; }
  void SetAutoFirstLoadAds(bool value) { _isAutoFirstLoadAds = value; }
  bool IsBannerLoaded() const { return _isBannerLoaded; }
  BaseAdManager* AdManager() const { return _adManager.get(); }
  const std::shared_ptr<AdListener>& Listener() const { return _adListener; }

 private:
  bool Ready(bool warn = true) const;

  bool _enabled = true;
  vengine::AppEventConnection _backgroundConnection;
  vengine::AppEventConnection _foregroundConnection;
  bool _isAutoFirstLoadAds = true;
  bool _isBannerLoaded = false;
  std::unique_ptr<BaseAdManager> _adManager;
  std::shared_ptr<AdListener> _adListener;
  BackendFactory _backendFactory;
  std::vector<std::string> _bannerIds;
  std::vector<std::string> _fullScreenIds;
  std::vector<std::string> _rewardVideoIds;
};

}  // namespace Velmora
