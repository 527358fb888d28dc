#pragma once
// Whether an interstitial may show now: a delay before the first one on this device, a delay
// between two, a number of games that also allows one, and a 5-second block after a rewarded
// video. Times are whole UTC seconds (DateUtil); the state is evaluated afresh on every question.

#include <cstdint>
#include <string>

namespace Velmora {

enum class InterstitialAdConditionState {
  FirstInterstitialReadyToShow = 0,
  FirstInterstitialTooEarly = 1,
  InterstitialTooEarlyAndNotEnoughGamesPlayed = 2,
  EnoughGamesWerePlayed = 3,
  RewardedVideoWasPlayedRecently = 4,
  InterstitialReadyToShow = 5,
};

std::string_view ToString(InterstitialAdConditionState state);

class InterstitialAdDisplayConditions {
 public:
  /// Device preference key whose presence means an interstitial was shown on this device.
  static constexpr const char* FirstAppLaunchKey = "Interstitial.FirstAppLaunch";
  /// Seconds after a rewarded video during which no interstitial shows.
  static constexpr std::int64_t RewardedVideoBlockSeconds = 5;

  InterstitialAdDisplayConditions() : InterstitialAdDisplayConditions(100, 100, 2) {}
  InterstitialAdDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd, int delayInSecondsBetweenInterstitialAds,
                                  int maxGamesPlayedBetweenInterstitials);

  bool AreConditionsMet() const;
  InterstitialAdConditionState GetCurrentState() const;
  void InterstitialDisplayed();
  void RewardedVideoDisplayed(bool completed);
  void GamePlayed() { ++_gamesPlayedSinceLastInterstitial; }

  /// "Ads conditions set to: d1/d2/games".
  std::string ToString() const;
  std::string GetCurrentStateToString() const;

  int DelayBeforeFirst() const { return _delayInSecondsBeforeFirstInterstitialAd; }
  int DelayBetween() const { return _delayInSecondsBetweenInterstitialAds; }
  int MaxGames() const { return _maxGamesPlayedBetweenInterstitials; }

  static constexpr const char* TAG = "AdDisplayConditions";

 private:
  int _delayInSecondsBeforeFirstInterstitialAd;
  int _delayInSecondsBetweenInterstitialAds;
  int _maxGamesPlayedBetweenInterstitials;
  bool _firstInterstitialDisplayed = false;
  int _gamesPlayedSinceLastInterstitial = 0;
  std::int64_t _lastInterstitialTime = 0;
  bool _rewardedVideosDelayFullscreen = true;
  std::int64_t _lastRewardedVideoTime = 0;
};

}  // namespace Velmora
