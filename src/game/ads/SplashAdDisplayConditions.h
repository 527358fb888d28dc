#pragma once
// Whether a splash ad may show now: never on the very first evaluation on a new device, then
// only when no ad ran in this process yet or enough seconds passed since the last one.

#include <cstdint>
#include <string>

namespace Velmora {

enum class SplashAdConditionState { FirstSplashAdToShow = 0, SplashAdTooEarly = 1, SplashAdReadyToShow = 2 };

std::string_view ToString(SplashAdConditionState state);

class SplashAdDisplayConditions {
 public:
  /// Device preference key whose presence means the app was launched and evaluated before.
  static constexpr const char* FirstShowSplashKey = "first_show_splash";
  static constexpr const char* TAG = "AdDisplayConditions";

  SplashAdDisplayConditions() : SplashAdDisplayConditions(10) {}
  explicit SplashAdDisplayConditions(int delayInSecondsBetweenVideoAds);

  /// Evaluates the state. The first evaluation on a new device writes "first_show_splash".
  SplashAdConditionState GetCurrentState();
  bool AreConditionsMet() { return GetCurrentState() == SplashAdConditionState::SplashAdReadyToShow; }
  void SplashAdDisplayed();
  void OtherAdsDisplayed();
  std::string GetCurrentStateToString();

  int DelayBetween() const { return _delayInSecondsBetweenVideoAds; }

 private:
  int _delayInSecondsBetweenVideoAds;
  std::int64_t _lastAdTime = 0;
  /// True while this is the first launch on the device and nothing was evaluated yet.
  bool _firstSplashAdDisplayed = false;
};

}  // namespace Velmora
