// Interstitial and splash pacing against a settable clock and real device preferences.

#include <gtest/gtest.h>

#include "game/ads/AdTestSupport.h"
#include "game/ads/InterstitialAdDisplayConditions.h"
#include "game/ads/SplashAdDisplayConditions.h"

using namespace Velmora;
using namespace Velmora::Testing;
using S = InterstitialAdConditionState;

namespace {

class AdPacingTest : public ::testing::Test {
 protected:
  AdWorld world;
  TestClock clock;
};

}  // namespace

TEST_F(AdPacingTest, FirstInterstitialWaitsTheFullDelayFromCreation) {
  InterstitialAdDisplayConditions c(60, 60, 2);
  clock.Advance(59);
  EXPECT_EQ(c.GetCurrentState(), S::FirstInterstitialTooEarly);
  EXPECT_FALSE(c.AreConditionsMet());
  clock.Advance(1);
  EXPECT_EQ(c.GetCurrentState(), S::FirstInterstitialReadyToShow);
  EXPECT_TRUE(c.AreConditionsMet());
  EXPECT_EQ(c.GetCurrentStateToString(), "FirstInterstitialReadyToShow - 60s/60s");
}

TEST_F(AdPacingTest, AfterAnInterstitialTheBetweenDelayAppliesAndIsRemembered) {
  InterstitialAdDisplayConditions c(60, 60, 2);
  clock.Advance(60);
  c.InterstitialDisplayed();
  EXPECT_EQ(world.Preferences().GetInt(InterstitialAdDisplayConditions::FirstAppLaunchKey), 0);
  clock.Advance(30);
  EXPECT_EQ(c.GetCurrentState(), S::InterstitialTooEarlyAndNotEnoughGamesPlayed);
  EXPECT_FALSE(c.AreConditionsMet());
  EXPECT_EQ(c.GetCurrentStateToString(), "InterstitialTooEarlyAndNotEnoughGamesPlayed - 30s/60s - 0/2");
  clock.Advance(30);
  EXPECT_EQ(c.GetCurrentState(), S::InterstitialReadyToShow);

  // A later launch on the same device skips the first-interstitial delay.
  InterstitialAdDisplayConditions next(60, 60, 2);
  clock.Advance(59);
  EXPECT_EQ(next.GetCurrentState(), S::InterstitialTooEarlyAndNotEnoughGamesPlayed);
}

TEST_F(AdPacingTest, RewardedVideoBlocksInterstitialsForFiveSeconds) {
  InterstitialAdDisplayConditions c(60, 60, 2);
  clock.Advance(120);
  ASSERT_TRUE(c.AreConditionsMet());
  c.RewardedVideoDisplayed(true);
  clock.Advance(4);
  EXPECT_EQ(c.GetCurrentState(), S::RewardedVideoWasPlayedRecently);
  EXPECT_EQ(c.GetCurrentStateToString(), "RewardedVideoWasPlayedRecently - 4s/5s");
  clock.Advance(1);
  EXPECT_EQ(c.GetCurrentState(), S::FirstInterstitialReadyToShow);
}

TEST_F(AdPacingTest, ZeroGamesAllowsEveryInterstitialAfterTheFirst) {
  InterstitialAdDisplayConditions c(60, 60, 0);
  clock.Advance(60);
  c.InterstitialDisplayed();
  for (int step : {0, 10, 49}) {  // 0, 10 and 59 s after it
    clock.Advance(step);
    EXPECT_EQ(c.GetCurrentState(), S::EnoughGamesWerePlayed);
    EXPECT_TRUE(c.AreConditionsMet());
  }
  // GamePlayed counts towards the limit of a non-zero setting.
  InterstitialAdDisplayConditions two(60, 60, 2);
  clock.Advance(5);  // past the rewarded-video block of its creation
  two.InterstitialDisplayed();
  two.GamePlayed();
  EXPECT_FALSE(two.AreConditionsMet());
  two.GamePlayed();
  EXPECT_EQ(two.GetCurrentState(), S::EnoughGamesWerePlayed);
}

TEST_F(AdPacingTest, SplashFirstLaunchIsNeverShownAndMarksTheDevice) {
  {
    SplashAdDisplayConditions splash(10);
    EXPECT_FALSE(world.Preferences().HasKey(SplashAdDisplayConditions::FirstShowSplashKey));
    EXPECT_EQ(splash.GetCurrentState(), SplashAdConditionState::FirstSplashAdToShow);
    EXPECT_EQ(world.Preferences().GetInt(SplashAdDisplayConditions::FirstShowSplashKey), 1);
    clock.Advance(9);
    EXPECT_EQ(splash.GetCurrentState(), SplashAdConditionState::SplashAdTooEarly);
    clock.Advance(1);
    EXPECT_EQ(splash.GetCurrentState(), SplashAdConditionState::SplashAdReadyToShow);
  }
  world.OpenPreferences();
  SplashAdDisplayConditions secondLaunch(10);
  EXPECT_EQ(secondLaunch.GetCurrentState(), SplashAdConditionState::SplashAdReadyToShow);
  EXPECT_TRUE(secondLaunch.AreConditionsMet());
  secondLaunch.OtherAdsDisplayed();
  EXPECT_EQ(secondLaunch.GetCurrentState(), SplashAdConditionState::SplashAdTooEarly);
}
