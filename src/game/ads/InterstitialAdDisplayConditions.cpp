/*
 * Decides whether an interstitial may show by comparing the current time and a games count with
 * configured limits. GetCurrentState does the evaluation, and AreConditionsMet and the status text
 * both build on it. The Displayed methods and GamePlayed feed it by moving the clocks and the
 * counter. Only the fact that a first interstitial was shown is stored on the device; the rest
 * starts anew with each object.
 */
#include "game/ads/InterstitialAdDisplayConditions.h"

#include <fmt/format.h>

#include "engine/framework/settings/DevicePreferences.h"
#include "game/ads/AdPreferences.h"
#include "game/app/DateUtil.h"

namespace Velmora {
namespace {
std::int64_t Now() { return DateUtil::GetTimeStamp(true); }
}  // namespace

std::string_view ToString(InterstitialAdConditionState state) {
  switch (state) {
    case InterstitialAdConditionState::FirstInterstitialReadyToShow: return "FirstInterstitialReadyToShow";
    case InterstitialAdConditionState::FirstInterstitialTooEarly: return "FirstInterstitialTooEarly";
    case InterstitialAdConditionState::InterstitialTooEarlyAndNotEnoughGamesPlayed:
      return "InterstitialTooEarlyAndNotEnoughGamesPlayed";
    case InterstitialAdConditionState::EnoughGamesWerePlayed: return "EnoughGamesWerePlayed";
    case InterstitialAdConditionState::RewardedVideoWasPlayedRecently: return "RewardedVideoWasPlayedRecently";
    case InterstitialAdConditionState::InterstitialReadyToShow: return "InterstitialReadyToShow";
  }
  // Reached only by a value outside the named states.
  return "";
}

// Both clocks start at construction, so the rewarded-video block also covers an object's first 5
// seconds, even with a first delay of 0.
InterstitialAdDisplayConditions::InterstitialAdDisplayConditions(int delayBeforeFirst, int delayBetween, int maxGames)
    : _delayInSecondsBeforeFirstInterstitialAd(delayBeforeFirst),
      _delayInSecondsBetweenInterstitialAds(delayBetween),
      _maxGamesPlayedBetweenInterstitials(maxGames) {
  vengine::DevicePreferences* prefs = AdDevicePreferences();
  // Without preferences the device counts as one that has shown no interstitial, so the first
  // delay applies.
  _firstInterstitialDisplayed = prefs && prefs->HasKey(FirstAppLaunchKey);
  _lastInterstitialTime = Now();
  _lastRewardedVideoTime = _lastInterstitialTime;
}

// The order of the checks sets their priority: the rewarded-video block beats everything, then the
// first-ad delay, then the delay between ads, and the games count matters last.
InterstitialAdConditionState InterstitialAdDisplayConditions::GetCurrentState() const {
  using S = InterstitialAdConditionState;
  const std::int64_t now = Now();
  // The block ends exactly at the limit: 4 seconds after the video it still holds, at 5 it no
  // longer does.
  if (_rewardedVideosDelayFullscreen && now - _lastRewardedVideoTime < RewardedVideoBlockSeconds) {
    return S::RewardedVideoWasPlayedRecently;
  }
  const float elapsed = static_cast<float>(now - _lastInterstitialTime);
  // Games played do not shorten the wait for the first interstitial; only time counts here.
  if (!_firstInterstitialDisplayed) {
    return elapsed < static_cast<float>(_delayInSecondsBeforeFirstInterstitialAd) ? S::FirstInterstitialTooEarly
                                                                                  : S::FirstInterstitialReadyToShow;
  }
  if (elapsed >= static_cast<float>(_delayInSecondsBetweenInterstitialAds)) return S::InterstitialReadyToShow;
  // Enough games let an ad through before the delay is over. With a delay of 100 and a maximum of
  // 2, at 40 seconds one game is too few and two are enough.
  return _gamesPlayedSinceLastInterstitial >= _maxGamesPlayedBetweenInterstitials
             ? S::EnoughGamesWerePlayed
             : S::InterstitialTooEarlyAndNotEnoughGamesPlayed;
}

bool InterstitialAdDisplayConditions::AreConditionsMet() const {
  switch (GetCurrentState()) {
    case InterstitialAdConditionState::FirstInterstitialReadyToShow:
    case InterstitialAdConditionState::EnoughGamesWerePlayed:
    case InterstitialAdConditionState::InterstitialReadyToShow: return true;
    // Covers the two too-early states and the rewarded-video block.
    default: return false;
  }
}

void InterstitialAdDisplayConditions::InterstitialDisplayed() {
  if (!_firstInterstitialDisplayed) {
    _firstInterstitialDisplayed = true;
    // Only the key's presence is ever checked, so the stored 0 carries no meaning. If preferences
    // are unavailable, the flag lasts only as long as this object.
    if (vengine::DevicePreferences* prefs = AdDevicePreferences()) prefs->SetInt(FirstAppLaunchKey, 0);
  }
  _gamesPlayedSinceLastInterstitial = 0;
  _lastInterstitialTime = Now();
}

// The argument is ignored: an unfinished video would start the block too.
void InterstitialAdDisplayConditions::RewardedVideoDisplayed(bool) {
  if (_rewardedVideosDelayFullscreen) _lastRewardedVideoTime = Now();
}

std::string InterstitialAdDisplayConditions::ToString() const {
  return fmt::format("Ads conditions set to: {0}/{1}/{2}", _delayInSecondsBeforeFirstInterstitialAd,
                     _delayInSecondsBetweenInterstitialAds, _maxGamesPlayedBetweenInterstitials);
}

std::string InterstitialAdDisplayConditions::GetCurrentStateToString() const {
  using S = InterstitialAdConditionState;
  const S state = GetCurrentState();
  // The clock is read again after the state was computed, so the printed seconds can be slightly
  // ahead of the state beside them.
  const std::int64_t now = Now();
  const double elapsed = static_cast<double>(now - _lastInterstitialTime);
  std::string status;
  switch (state) {
    case S::FirstInterstitialReadyToShow:
    case S::FirstInterstitialTooEarly:
      status = fmt::format("{0:.0f}s/{1:.0f}s", elapsed, double(_delayInSecondsBeforeFirstInterstitialAd));
      break;
    case S::InterstitialReadyToShow:
      status = fmt::format("{0:.0f}s/{1:.0f}s", elapsed, double(_delayInSecondsBetweenInterstitialAds));
      break;
    case S::RewardedVideoWasPlayedRecently:
      status = fmt::format("{0:.0f}s/{1:.0f}s", double(now - _lastRewardedVideoTime), double(RewardedVideoBlockSeconds));
      break;
    case S::InterstitialTooEarlyAndNotEnoughGamesPlayed:
    case S::EnoughGamesWerePlayed:
      // Shows both ways to qualify, time and games, for example
      // "InterstitialTooEarlyAndNotEnoughGamesPlayed - 40s/100s - 1/2".
      status = fmt::format("{0:.0f}s/{1:.0f}s - {2}/{3}", elapsed, double(_delayInSecondsBetweenInterstitialAds),
                           _gamesPlayedSinceLastInterstitial, _maxGamesPlayedBetweenInterstitials);
      break;
  }
  return fmt::format("{0} - {1}", Velmora::ToString(state), status);
}

}  // namespace Velmora
