#pragma once
// The ad backend over the mediation SDK (our simulated one, see SimulatedMediationSdk). Every
// SDK report arrives on the SDK's thread and is handed to the main thread through the
// MainThreadDispatcher before anything of the ad system is touched; reward and
// interstitial-closed callbacks are queued on the dispatcher once more from there, so they
// always run on the main thread and never inside the report.

#include <memory>
#include <set>
#include <string>

#include "game/ads/BaseAdManager.h"
#include "game/ads/SimulatedMediationSdk.h"

namespace Velmora {

class TradPlusAdManager : public BaseAdManager {
 public:
  static constexpr const char* ADS_TYPE_BANNER = "banner";
  static constexpr const char* ADS_TYPE_INTERSTITIAL = "interstitial";
  static constexpr const char* ADS_TYPE_REWARDED = "rewardVideo";
  static constexpr const char* ADS_TYPE_FULLSCREEN = "fullScreenVideo";
  static constexpr const char* ADS_TYPE_SPLASH = "splash";
  /// Device preferences read for the banner size.
  static constexpr const char* BannerWidthKey = "bannerAdWidth";
  static constexpr const char* BannerHeightKey = "bannerAdHeight";
  /// Start of the warning logged when an ad-info text cannot be read.
  static constexpr const char* ParseErrorWarning = "TradPlus OnRewardedVideoAdReward TPAdInfo parse error:";

  /// `sdk` null: a simulated SDK with the settings of the configuration ("Ads.Sim.*").
  TradPlusAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener, bool isAutoLoadAds,
                    std::shared_ptr<SimulatedMediationSdk> sdk = nullptr);
  ~TradPlusAdManager() override;

  void LoadBannerAd(const std::string& adUnitId) override;
  void LoadFullScreenVideoAd(const std::string& adUnitId) override;
  void LoadRewardAd(const std::string& adUnitId) override;
  void ShowBanner(const std::optional<std::string>& bannerId, BannerPosition position, Action onBannerLoaded) override;
  void RemoveBannerAd(const std::optional<std::string>& bannerId) override;
  void HideBannerAd(const std::optional<std::string>& bannerId) override;

  using BaseAdManager::ShowRewardVideo;
  bool ShowRewardVideo(const std::string& adId, Action onAdRewarded) override;
  void ShowSplash() override;

  bool IsFullscreenLoaded(const std::string& adId) override;
  bool IsRewardLoaded(const std::string& adId) override;
  void DoShowSplash() override { _isClosed = false; }
  void DoShowFullScreenVideoAd(const std::string& adId) override;
  void DoShowFullScreenVideoAd(const std::string& adId, const std::string& sceneId) override;
  void DoShowRewardAd(const std::string& adId) override;
  void DoShowRewardAd(const std::string& adId, const std::string& sceneId) override;
  void InitAd() override;
  void OnPauseChanged(bool paused) override;
  void InterstitialEntryAdScene(const std::string& adId, const std::string& sceneId) override;
  void RewardedVideoEntryAdScenario(const std::string& adId, const std::string& sceneId) override;

  SimulatedMediationSdk& Sdk() { return *_sdk; }
  const std::shared_ptr<SimulatedMediationSdk>& SharedSdk() const { return _sdk; }
  bool IsClosed() const { return _isClosed; }
  const std::string& SceneId() const { return _sceneId; }

  /// Reads "ecpm" (into Revenue and "USD"), then "adUnitId" (Id) and "adSourceName" (Platform)
  /// from an ad-info text, as far as `readIdAndPlatform` asks. False with `error` set when the
  /// text is not a JSON object or a member is missing or of the wrong kind; members read
  /// before the failure stay set.
  static bool ReadAdInfo(const std::string& text, AdInfo& info, bool readIdAndPlatform, std::string& error);

 private:
  struct Receiver;
  // Report handling, on the main thread.
  void OnSdkInitialized();
  void OnBannerLoadedReport(const std::string& unit);
  void OnRewardGranted(const std::string& adInfo);
  void OnInterstitialClosed(const std::string& adInfo);
  void OnImpression(const std::string& adInfo, const char* type);
  void Report(void (AdListener::*method)(const AdInfo&), AdInfo info);
  /// The show report every show call sends once the SDK was asked to show `adId`.
  void ReportShown(const std::string& adId, decltype(AdInfo{}.Type) type);
  std::string FirstBannerId() const;

  std::shared_ptr<SimulatedMediationSdk> _sdk;
  std::shared_ptr<Receiver> _receiver;
  bool _isClosed = true;
  bool _isSplashClicked = false;
  std::string _sceneId;
  /// Banners a view asked to show; a banner created later (its load follows the SDK's start)
  /// comes up visible instead of hidden, so an early ShowBanner is not lost.
  std::set<std::string> _bannersWanted;
  /// Banners created in the SDK; only these are shown or hidden there.
  std::set<std::string> _bannersCreated;
};

}  // namespace Velmora
