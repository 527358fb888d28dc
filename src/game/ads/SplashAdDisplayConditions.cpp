/*
 * Decides whether a splash ad may show, from a stored first-launch marker and the time of the last
 * ad in this process. Asking is not passive: the first evaluation on a device uses up the
 * first-launch state and starts the delay. Callers report shown ads of either sort, which restarts
 * the delay.
 */
#include "game/ads/SplashAdDisplayConditions.h"

#include <fmt/format.h>

#include "engine/framework/settings/DevicePreferences.h"
#include "game/ads/AdPreferences.h"
#include "game/app/DateUtil.h"

namespace Velmora {

std::string_view ToString(SplashAdConditionState state) {
  switch (state) {
    case SplashAdConditionState::FirstSplashAdToShow: return "FirstSplashAdToShow";
    case SplashAdConditionState::SplashAdTooEarly: return "SplashAdTooEarly";
    case SplashAdConditionState::SplashAdReadyToShow: return "SplashAdReadyToShow";
  }
  return "";
}

SplashAdDisplayConditions::SplashAdDisplayConditions(int delay) : _delayInSecondsBetweenVideoAds(delay) {
  vengine::DevicePreferences* prefs = AdDevicePreferences();
  // True when the key is absent, and also when no preferences are available.
  _firstSplashAdDisplayed = !(prefs && prefs->HasKey(FirstShowSplashKey));
}

SplashAdConditionState SplashAdDisplayConditions::GetCurrentState() {
  const std::int64_t now = DateUtil::GetTimeStamp(true);
  if (_firstSplashAdDisplayed) {
    _firstSplashAdDisplayed = false;
    if (vengine::DevicePreferences* prefs = AdDevicePreferences()) prefs->SetInt(FirstShowSplashKey, 1);
    // Starts the delay though no ad ran. With a delay of 10, a first call at 1000 is followed by
    // too early at 1005 and ready at 1010.
    _lastAdTime = now;
    return SplashAdConditionState::FirstSplashAdToShow;
  }
  if (_lastAdTime == 0) return SplashAdConditionState::SplashAdReadyToShow;
  return static_cast<float>(now - _lastAdTime) >= static_cast<float>(_delayInSecondsBetweenVideoAds)
             ? SplashAdConditionState::SplashAdReadyToShow
             : SplashAdConditionState::SplashAdTooEarly;
}

void SplashAdDisplayConditions::SplashAdDisplayed() { _lastAdTime = DateUtil::GetTimeStamp(true); }
void SplashAdDisplayConditions::OtherAdsDisplayed() { _lastAdTime = DateUtil::GetTimeStamp(true); }

std::string SplashAdDisplayConditions::GetCurrentStateToString() {
  // Evaluated before the time is read, because a first evaluation sets _lastAdTime; the text then
  // shows 0s elapsed.
  const SplashAdConditionState state = GetCurrentState();
  const double since = static_cast<double>(DateUtil::GetTimeStamp(true) - _lastAdTime);
  return fmt::format("{0} - {1:.0f}s/{2:.0f}s", ToString(state), since, double(_delayInSecondsBetweenVideoAds));
}

}  // namespace Velmora
