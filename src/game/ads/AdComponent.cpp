/*
 * Puts one backend object between the game and its ads. Until Init has created that backend, load
 * and show requests stop at Ready, which logs a warning, and the caller gets nothing, false or an
 * empty string. Afterwards they are handed on together with their callbacks. Init also copies the
 * ad unit ids of the active build configuration, and GetAdId picks from those lists by index. The
 * listener, the backend factory and the auto-load flag are read while Init runs, so they have to
 * be set before it.
 */
#include "game/ads/AdComponent.h"

#include "game/ads/TradPlusAdManager.h"
#include "game/app/BuildConfig.h"
#include "game/app/GameEntry.h"
#include "game/remote_config/RemoteConfigComponent.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {

AdComponent::AdComponent() : _adListener(std::make_shared<DefaultAdListener>()) {}
AdComponent::~AdComponent() = default;

// The whole test is whether a backend exists; it says nothing about an ad being loaded.
bool AdComponent::Ready(bool warn) const {
  if (_adManager) return true;
  if (warn) VelmoraLogger::LogWarning(BaseAdManager::TAG, DisabledWarning);
  return false;
}

void AdComponent::Init(int first, int between, int games, int splash) {
  // Returning here leaves the id lists empty and creates no backend, so later requests fail at
  // Ready.
  if (!_enabled) return;
  const AdConfig& adConfig = BuildConfig::Load().Active().AdConfig;
  _bannerIds = adConfig.BannerAdIds;
  _fullScreenIds = adConfig.FullscreenAdIds;
  _rewardVideoIds = adConfig.RewardAdIds;
  _adManager = _backendFactory ? _backendFactory(adConfig, _adListener, _isAutoFirstLoadAds)
                               : std::make_unique<TradPlusAdManager>(adConfig, _adListener, _isAutoFirstLoadAds);
  // A factory may return null; the component then simply stays not ready.
  if (_adManager) _adManager->UpdateAdCd(first, between, games, splash);
}

void AdComponent::UpdateAdCd(int first, int between, int games, int splash) {
  // Quiet without a backend: values passed before Init are dropped, since Init takes its own
  // pacing.
  if (_adManager) _adManager->UpdateAdCd(first, between, games, splash);
}

std::string AdComponent::GetAdId(const std::vector<std::string>& list, int index) const {
  if (!Ready()) return {};
  // With two ids, indexes 0 and 1 pass, while 2 and -1 give an empty string instead of reading
  // outside the vector.
  if (!IsNotIndexOutOfRange(static_cast<int>(list.size()), index)) return {};
  return list[static_cast<std::size_t>(index)];
}

void AdComponent::ShowSplash() {
  if (Ready()) _adManager->ShowSplash();
}

void AdComponent::LoadBannerAd(const std::string& id) {
  if (Ready()) _adManager->LoadBannerAd(id);
}

void AdComponent::LoadFullScreenVideoAd(const std::string& id) {
  if (Ready()) _adManager->LoadFullScreenVideoAd(id);
}

void AdComponent::LoadRewardAd(const std::string& id) {
  if (Ready()) _adManager->LoadRewardAd(id);
}

void AdComponent::ShowBanner(const std::string& adId, BannerPosition position, Action onBannerLoaded) {
  if (!Ready()) return;
  _adManager->ShowBanner(adId, position, [this, onBannerLoaded = std::move(onBannerLoaded)] {
    // Set before the caller's callback runs, so IsBannerLoaded already answers true inside it.
    _isBannerLoaded = true;
    if (onBannerLoaded) onBannerLoaded();
  });
}

void AdComponent::HideBanner(const std::string& adId) {
  if (Ready()) _adManager->HideBannerAd(adId);
}

void AdComponent::DestroyBanner(const std::string& adId) {
  if (Ready()) _adManager->RemoveBannerAd(adId);
}

void AdComponent::ShowFullScreenVideo(const std::string& adId, const std::string& sceneId) {
  if (Ready()) _adManager->ShowFullScreenVideo(adId, sceneId);
}

void AdComponent::ShowFullScreenVideo(const std::string& adId, Action onAdClose, const std::string& sceneId) {
  if (Ready()) _adManager->ShowFullScreenVideo(adId, std::move(onAdClose), sceneId);
}

bool AdComponent::ShowRewardVideo(const std::string& adId, Action onAdRewarded) {
  // Without a backend the && stops before the call: the answer is false and onAdRewarded never
  // runs.
  return Ready() && _adManager->ShowRewardVideo(adId, std::move(onAdRewarded));
}

bool AdComponent::ShowRewardVideo(const std::string& adId, Action onAdRewarded, const std::string& sceneId) {
  return Ready() && _adManager->ShowRewardVideo(adId, std::move(onAdRewarded), sceneId);
}

bool AdComponent::ShowRewardVideo(const std::string& adId, Action onAdRewarded, Action onAdClosed,
                                  const std::string& sceneId) {
  return Ready() && _adManager->ShowRewardVideo(adId, std::move(onAdRewarded), std::move(onAdClosed), sceneId);
}

bool AdComponent::IsShowRewardVideo(const std::string& adId) { return Ready() && _adManager->IsRewardLoaded(adId); }

bool AdComponent::IsShowFullScreenVideo(const std::string& adId) {
  // The load state of adId is asked only once the backend allows a full-screen show at all.
  return Ready() && _adManager->CanShowFullScreenVideo() && _adManager->IsFullscreenLoaded(adId);
}

void AdComponent::InterstitialEntryAdScene(const std::string& adId, const std::string& sceneId) {
  // Passes false so that reaching an ad entry point without a backend logs no warning.
  if (Ready(false)) _adManager->InterstitialEntryAdScene(adId, sceneId);
}

void AdComponent::RewardedVideoEntryAdScenario(const std::string& adId, const std::string& sceneId) {
  if (Ready(false)) _adManager->RewardedVideoEntryAdScenario(adId, sceneId);
}

void AdComponent::OnApplicationPause(bool paused) {
  // Only the return to the foreground is acted on; going to the background ends here.
  if (paused || !_adManager) return;
  _adManager->ShowSplash();
  _adManager->OnPauseChanged(false);
}

void AdComponent::FollowApplicationEvents(vengine::AppEventHub& hub) {
  // Both handlers capture this, and the connections are kept in members for as long as the
  // component follows the hub.
  _backgroundConnection = hub.Subscribe(vengine::AppEvent::WillEnterBackground, [this] { OnApplicationPause(true); });
  _foregroundConnection = hub.Subscribe(vengine::AppEvent::DidEnterForeground, [this] { OnApplicationPause(false); });
}

}  // namespace Velmora
