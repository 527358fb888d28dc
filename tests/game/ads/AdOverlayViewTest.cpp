// The in-game advertisement: countdown, close button, reward only at the end, banner strip.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UITestSupport.h"
#include "game/ads/AdOverlayView.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/TradPlusAdManager.h"

using namespace Velmora;
using namespace Velmora::Testing;

// Drives the overlay through a whole rewarded ad by text and flags, without reading pixels. Banner
// and ad exclude each other on screen: the banner gives way while the ad is up and returns by
// itself once it is closed.
TEST(AdOverlayViewTest, CountsDownThenClosesAndShowsTheBannerOtherwise) {
  AdWorld world;
  SimulatedAdSdkSettings s;
  s.LoadLatencyMs = 0;
  s.RewardedSeconds = 2.0f;
  s.Seed = 3;
  auto sdk = std::make_shared<SimulatedMediationSdk>(s);
  world.Follow(sdk);
  AdConfig config;
  config.BannerAdIds = {"banner-0"};
  config.RewardAdIds = {"reward-0"};
  auto listener = std::make_shared<RecordingAdListener>();
  TradPlusAdManager ads(config, listener, true, sdk);
  auto* overlay = world.root->AddComponent<AdOverlayView>();
  overlay->SetSdk(sdk);
  // Both ads must be loaded before either is shown, since the steps below allow only single frames
  // between a request and its check.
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
  // One frame more than a second, so that rounding in the summed frame times cannot leave the 2 s
  // countdown just short of its end.
  for (int i = 0; i < 61; ++i) world.Frame();
  EXPECT_TRUE(overlay->IsCloseShown());
  EXPECT_EQ(overlay->CountdownText(), "Reward earned");

  overlay->CloseButton()->onClick.Invoke();
  // The reward reaches the caller some frames after the close, so it is waited for. The extra
  // frame that follows lets the overlay catch up before its flags are checked.
  ASSERT_TRUE(world.FramesUntil([&] { return rewarded; }));
  world.Frame();
  EXPECT_FALSE(overlay->IsAdShown());
  EXPECT_TRUE(overlay->IsBannerShown());
}

namespace {

struct Pixel {
  int r, g, b;
};

// Rows are pitch bytes apart, which may exceed width times 4, so the offset uses the pitch: (480,
// 535) is 535 * pitch + 1920. There is no bounds check; the point must lie inside the window. The
// surface stays held until the channels are copied out.
Pixel At(vengine::test::UIWorld& ui, int x, int y) {
  vengine::SurfacePtr px = ui.platform->renderer().ReadPixels();
  const auto* p = static_cast<const std::uint8_t*>(px->pixels) + y * px->pitch + x * 4;  // RGBA32
  return {p[0], p[1], p[2]};
}

}  // namespace

TEST(AdOverlayViewTest, PlayerSeesTheBannerAndTheAdAndClosesItWithTheMouse) {
  // This test builds its own world instead of an AdWorld, so it clears the shared GameEntry state
  // itself.
  GameEntry::ResetForTests();
  vengine::test::UIWorld ui(960, 540);
  ASSERT_TRUE(ui.platform);
  ui.world->CreateObject("Dispatcher")->AddComponent<vengine::MainThreadDispatcher>();
  SimulatedAdSdkSettings s;
  s.LoadLatencyMs = 0;
  s.RewardedSeconds = 0.5f;
  s.Seed = 5;
  auto sdk = std::make_shared<SimulatedMediationSdk>(s);
  AdConfig config;
  config.BannerAdIds = {"banner-0"};
  config.RewardAdIds = {"reward-0"};
  auto listener = std::make_shared<RecordingAdListener>();
  TradPlusAdManager ads(config, listener, true, sdk);
  auto* overlay = ui.world->CreateObject("Ads")->AddComponent<AdOverlayView>();
  overlay->SetSdk(sdk);
  // Each frame first lets the SDK's worker send what is due, so frames alone decide the outcome.
  auto frame = [&] {
    // A failed ASSERT inside a lambda leaves only the lambda: the test is marked as failed, but
    // the calling loop goes on.
    ASSERT_TRUE(sdk->WaitIdle());
    ui.Frame();
  };
  // Gives up after 30 frames instead of hanging; the assertion after it turns a timeout into a
  // failure.
  for (int i = 0; i < 30 && !(ads.IsRewardLoaded("reward-0") && listener->Has("OnAdLoaded", "banner")); ++i) frame();
  ASSERT_TRUE(ads.IsRewardLoaded("reward-0"));

  ads.ShowBanner(std::nullopt, BannerPosition::Bottom, {});
  ui.Frame();
  ui.Frame();
  const Pixel banner = At(ui, 480, 535);
  EXPECT_GT(banner.b, banner.r + 60) << "a blue strip along the bottom";
  const Pixel above = At(ui, 480, 300);
  EXPECT_LT(above.b, 40) << "nothing above the banner";

  bool rewarded = false;
  ASSERT_TRUE(ads.ShowRewardVideo("reward-0", [&] { rewarded = true; }));
  ui.Frame();
  const Pixel dimmed = At(ui, 60, 270);
  EXPECT_LT(dimmed.r, 40);
  EXPECT_GT(dimmed.b, 20) << "the ad's dark backdrop covers the screen";
  // The same point had a blue value of at least 61 when the banner was checked, so a value under
  // 60 shows it is now covered.
  EXPECT_LT(At(ui, 480, 535).b, 60) << "and the banner";
  for (int i = 0; i < 40; ++i) ui.Frame();
  ASSERT_TRUE(overlay->IsCloseShown());
  // Clicks at the button's place on screen instead of invoking onClick, so layout and hit testing
  // are covered too.
  ui.Click(overlay->CloseButton()->sceneObject().GetComponent<vengine::RectTransform>()->ScreenCenter());
  for (int i = 0; i < 30 && !rewarded; ++i) frame();
  EXPECT_TRUE(rewarded) << "the close button takes a real click";
  EXPECT_FALSE(overlay->IsAdShown());
}
