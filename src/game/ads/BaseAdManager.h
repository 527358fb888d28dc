#pragma once
// The contract every ad backend fulfils. The three callback stacks (rewards, rewarded-closed,
// interstitial-closed) are last-in-first-out and touched only on the main thread: a reward
// pops the most recently pushed callback, and callbacks of shows that never earned one stay.
//
// Construction does not call InitAd: C++ cannot reach an override from the base constructor,
// so every backend calls its own InitAd at the end of its constructor.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdInfo.h"
#include "game/ads/AdListener.h"
#include "game/ads/InterstitialAdDisplayConditions.h"
#include "game/ads/SplashAdDisplayConditions.h"
#include "game/app/BuildConfig.h"

namespace Velmora {

class BaseAdManager {
 public:
  using Action = std::function<void()>;
  using Predicate = std::function<bool()>;
  static constexpr const char* TAG = "VelmoraAds";

  BaseAdManager() = default;
  BaseAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener, bool isAutoFirstLoadAds);
  virtual ~BaseAdManager() = default;
  BaseAdManager(const BaseAdManager&) = delete;
  BaseAdManager& operator=(const BaseAdManager&) = delete;

  virtual void LoadBannerAd(const std::string& adUnitId) {}
  virtual void LoadFullScreenVideoAd(const std::string& adUnitId) {}
  virtual void LoadRewardAd(const std::string& adUnitId) {}
  /// A null id means the backend's first banner id (where the backend has one).
  virtual void ShowBanner(const std::optional<std::string>& bannerId, BannerPosition position, Action onBannerLoaded);
  virtual void RemoveBannerAd(const std::optional<std::string>& bannerId) {}
  virtual void HideBannerAd(const std::optional<std::string>& bannerId) {}
  virtual void ReshowBannerAd() {}

  virtual bool ShowFullScreenVideo(const std::string& adId, const std::string& sceneId);
  virtual bool ShowFullScreenVideo(const std::string& adId, Action onClose, const std::string& sceneId);
  virtual bool ShowFullScreenVideo(const std::string& adId, Predicate onBefore, Action onClose, const std::string& sceneId);
  virtual bool ShowRewardVideo(const std::string& adId, Action onAdRewarded);
  virtual bool ShowRewardVideo(const std::string& adId, Action onAdRewarded, const std::string& sceneId);
  virtual bool ShowRewardVideo(const std::string& adId, Action onAdRewarded, Action onAdClosed, const std::string& sceneId);
  virtual void ShowSplash();

  virtual bool IsFullscreenLoaded(const std::string& adId) = 0;
  virtual bool IsRewardLoaded(const std::string& adId) = 0;
  virtual void DoShowSplash() = 0;
  virtual void DoShowFullScreenVideoAd(const std::string& adId) = 0;
  virtual void DoShowFullScreenVideoAd(const std::string& adId, const std::string& sceneId) = 0;
  virtual void DoShowRewardAd(const std::string& adId) = 0;
  virtual void DoShowRewardAd(const std::string& adId, const std::string& sceneId) {}
  virtual void InitAd() = 0;
  virtual bool CanShowFullScreenVideo() { return _interstitialAdDisplayCondition.AreConditionsMet(); }
  virtual void OnPauseChanged(bool paused) {}
  virtual void InterstitialEntryAdScene(const std::string& adId, const std::string& sceneId) {}
  virtual void RewardedVideoEntryAdScenario(const std::string& adId, const std::string& sceneId) {}

  /// Pops the top reward callback (null when there is none).
  Action GetCurrentCallBackAction();
  /// Pops the top rewarded-closed callback (null when there is none).
  Action GetAdClosedAction();
  /// Pops the top interstitial-closed callback (null when there is none).
  Action GetInterstitialClosedAction();
  /// Replaces both pacing objects (restarting their clocks and counters).
  void UpdateAdCd(int adDelay, int adCd, int adMaxGames, int splashAdCd);
  void GamePlayed() { _interstitialAdDisplayCondition.GamePlayed(); }

  /// Subscribers to the reward event; nothing in the game raises it.
  std::vector<Action> OnAdRewarded;
  Action OnBannerLoaded;

  InterstitialAdDisplayConditions& InterstitialConditions() { return _interstitialAdDisplayCondition; }
  SplashAdDisplayConditions& SplashConditions() { return _splashAdDisplayCondition; }
  const AdConfig& Config() const { return _adConfig; }
  std::size_t PendingRewardCallbacks() const { return _actions.size(); }
  std::size_t PendingAdClosedCallbacks() const { return _adClosedAction.size(); }
  std::size_t PendingInterstitialCallbacks() const { return _interstitialActions.size(); }

 protected:
  void PushRewardCallback(Action action) { _actions.push_back(std::move(action)); }
  void PushAdClosedCallback(Action action) { _adClosedAction.push_back(std::move(action)); }
  void PushInterstitialCallback(Action action) { _interstitialActions.push_back(std::move(action)); }
  AdListener* Listener() const { return _adListener.get(); }
  bool IsAutoFirstLoadAds() const { return _isAutoFirstLoadAds; }

  InterstitialAdDisplayConditions _interstitialAdDisplayCondition{10, 10, 2};
  SplashAdDisplayConditions _splashAdDisplayCondition{10};
  AdConfig _adConfig;

 private:
  std::vector<Action> _actions;
  std::vector<Action> _adClosedAction;
  std::vector<Action> _interstitialActions;
  std::shared_ptr<AdListener> _adListener;
  bool _isAutoFirstLoadAds = false;
};

}  // namespace Velmora
