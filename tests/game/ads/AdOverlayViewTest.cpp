// The in-game advertisement: countdown, close button, reward only at the end, banner strip.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/ads/AdOverlayView.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/TradPlusAdManager.h"

using namespace Velmora;
using namespace Velmora::Testing;

TEST(AdOverlayViewTest, CountsDownThenClosesAndShowsTheBannerOtherwise) {
  AdWorld world;
  SimulatedAdSdkSettings s;
  s.LoadLatencyMs = 0;
  s.RewardedSeconds = 2.0f;
  s.Seed = 3;
  auto sdk = std::make_shared<SimulatedMediationSdk>(s);
  AdConfig config;
  config.BannerAdIds = {"banner-0"};
  config.RewardAdIds = {"reward-0"};
  auto listener = std::make_shared<RecordingAdListener>();
  TradPlusAdManager ads(config, listener, true, sdk);
  auto* overlay = world.root->AddComponent<AdOverlayView>();
  overlay->SetSdk(sdk);
  ASSERT_TRUE(world.FramesUntil([&] { return ads.IsRewardLoaded("reward-0") && listener->Has("OnAdLoaded", "banner"); }));

  ads.ShowBanner(std::nullopt, BannerPosition::Bottom, {});
  world.Frame();
  EXPECT_TRUE(overlay->IsBannerShown());

  bool rewarded = false;
  ASSERT_TRUE(ads.ShowRewardVideo("reward-0", [&] { rewarded = true; }));
  world.Frame();
  EXPECT_TRUE(overlay->IsAdShown());
  EXPECT_FALSE(overlay->IsBannerShown()) << "the ad covers the banner";
  EXPECT_FALSE(overlay->IsCloseShown());
  EXPECT_EQ(overlay->CountdownText(), "Reward in 2 s");
  for (int i = 0; i < 60; ++i) world.Frame();  // one second of unscaled time
  EXPECT_EQ(overlay->CountdownText(), "Reward in 1 s");
  EXPECT_FALSE(overlay->IsCloseShown());
  for (int i = 0; i < 61; ++i) world.Frame();
  EXPECT_TRUE(overlay->IsCloseShown());
  EXPECT_EQ(overlay->CountdownText(), "Reward earned");

  overlay->CloseButton()->onClick.Invoke();
  ASSERT_TRUE(world.FramesUntil([&] { return rewarded; }));
  world.Frame();
  EXPECT_FALSE(overlay->IsAdShown());
  EXPECT_TRUE(overlay->IsBannerShown());
}
