/*
 * Runs the common part of showing an ad: check that it may show, store the caller's callback, then
 * hand over to the backend's DoShow methods. Interstitials pass a pacing check or a caller's
 * predicate first, while rewarded videos need only be loaded. Backends later take the callbacks
 * back through the three Get methods, each of which empties its own stack from the top.
 */
#include "game/ads/BaseAdManager.h"

namespace Velmora {
namespace {

// An empty stack yields an empty function, so callers must test the result: calling an empty
// std::function throws.
BaseAdManager::Action Pop(std::vector<BaseAdManager::Action>& stack) {
  if (stack.empty()) return {};
  BaseAdManager::Action top = std::move(stack.back());
  stack.pop_back();
  return top;
}

}  // namespace

BaseAdManager::BaseAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener, bool isAutoFirstLoadAds)
    : _adConfig(std::move(adConfig)), _adListener(std::move(adListener)), _isAutoFirstLoadAds(isAutoFirstLoadAds) {}

void BaseAdManager::ShowBanner(const std::optional<std::string>&, BannerPosition, Action onBannerLoaded) {
  OnBannerLoaded = std::move(onBannerLoaded);
}

bool BaseAdManager::ShowFullScreenVideo(const std::string& adId, const std::string& sceneId) {
  return ShowFullScreenVideo(adId, Predicate{}, Action{}, sceneId);
}

bool BaseAdManager::ShowFullScreenVideo(const std::string& adId, Action onClose, const std::string& sceneId) {
  return ShowFullScreenVideo(adId, Predicate{}, std::move(onClose), sceneId);
}

bool BaseAdManager::ShowFullScreenVideo(const std::string& adId, Predicate onBefore, Action onClose,
                                        const std::string& sceneId) {
  // A supplied predicate replaces the pacing check rather than adding to it; the shorter overloads
  // pass an empty one so that pacing applies.
  const bool allowed = onBefore ? onBefore() : CanShowFullScreenVideo();
  if (!allowed || !IsFullscreenLoaded(adId)) return false;
  // Pushed only after both checks, so a refused show leaves nothing on the stack, and before the
  // show, so the callback is already there when the backend reports.
  if (onClose) PushInterstitialCallback(std::move(onClose));
  if (sceneId.empty()) {
    DoShowFullScreenVideoAd(adId);
  } else {
    DoShowFullScreenVideoAd(adId, sceneId);
  }
  return true;
}

bool BaseAdManager::ShowRewardVideo(const std::string& adId, Action onAdRewarded) {
  return ShowRewardVideo(adId, std::move(onAdRewarded), std::string());
}

bool BaseAdManager::ShowRewardVideo(const std::string& adId, Action onAdRewarded, const std::string& sceneId) {
  if (!IsRewardLoaded(adId)) return false;
  if (onAdRewarded) PushRewardCallback(std::move(onAdRewarded));
  if (sceneId.empty()) {
    DoShowRewardAd(adId);
  } else {
    DoShowRewardAd(adId, sceneId);
  }
  return true;
}

bool BaseAdManager::ShowRewardVideo(const std::string& adId, Action onAdRewarded, Action onAdClosed,
                                    const std::string& sceneId) {
  if (!IsRewardLoaded(adId)) return false;
  if (onAdRewarded) PushRewardCallback(std::move(onAdRewarded));
  if (onAdClosed) PushAdClosedCallback(std::move(onAdClosed));
  if (sceneId.empty()) {
    DoShowRewardAd(adId);
  } else {
    DoShowRewardAd(adId, sceneId);
  }
  return true;
}

void BaseAdManager::ShowSplash() {
  if (_splashAdDisplayCondition.AreConditionsMet()) DoShowSplash();
}

BaseAdManager::Action BaseAdManager::GetCurrentCallBackAction() { return Pop(_actions); }
BaseAdManager::Action BaseAdManager::GetAdClosedAction() { return Pop(_adClosedAction); }
BaseAdManager::Action BaseAdManager::GetInterstitialClosedAction() { return Pop(_interstitialActions); }

// The games count returns to zero, but whether a first interstitial was shown is read again from
// the device preferences.
void BaseAdManager::UpdateAdCd(int adDelay, int adCd, int adMaxGames, int splashAdCd) {
  _interstitialAdDisplayCondition = InterstitialAdDisplayConditions(adDelay, adCd, adMaxGames);
  _splashAdDisplayCondition = SplashAdDisplayConditions(splashAdCd);
}

}  // namespace Velmora
