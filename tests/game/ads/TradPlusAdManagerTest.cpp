// The mediation backend over the simulated SDK: threads, the full-screen ad's countdown and
// close, ad-info texts, failures, banners, and the analytics the listener makes of it all.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/TradPlusAdListener.h"
#include "game/ads/TradPlusAdManager.h"
#include "game/analytics/AnalysisComponent.h"

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

/// An analytics backend that keeps what it was sent.
class RecordingAnalysis : public BaseAnalysisManager {
 public:
  RecordingAnalysis() { _isInitialized = true; }
  void OnEvent(const std::string& id, const EventParams& params) override { events.emplace_back(id, params); }
  void OnAdRevenueEvent(const AdRevenueRecord& record) override { revenue.push_back(record.Items()); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.first);
    return out;
  }
  std::vector<std::pair<std::string, EventParams>> events;
  std::vector<AdRevenueRecord::Map> revenue;
};

class TradPlusAdManagerTest : public ::testing::Test {
 protected:
  static SimulatedAdSdkSettings Fast() {
    SimulatedAdSdkSettings s;
    s.LoadLatencyMs = 0;
    s.RetryDelayMs = 60000;
    s.Seed = 7;
    return s;
  }
  static AdConfig Config() {
    AdConfig c;
    c.AppId = "app";
    c.BannerAdIds = {"banner-0"};
    c.RewardAdIds = {"reward-0"};
    c.FullscreenAdIds = {"inter-0"};
    return c;
  }
  void Start(SimulatedAdSdkSettings settings = Fast(), bool waitForFill = true) {
    sdk = std::make_shared<SimulatedMediationSdk>(std::move(settings));
    world.Follow(sdk);
    ads = std::make_unique<TradPlusAdManager>(Config(), listener, true, sdk);
    if (waitForFill) {
      ASSERT_TRUE(world.FramesUntil([&] {
        return listener->Has("OnAdLoaded", "rewardVideo") && listener->Has("OnAdLoaded", "fullScreenVideo");
      }));
    }
  }
  /// Watches the ad on screen to its end and closes it.
  void WatchAndClose() {
    ASSERT_TRUE(sdk->CurrentPresentation().has_value());
    EXPECT_FALSE(sdk->PressClose()) << "no close button during the countdown";
    sdk->AdvancePresentation(1000);
    ASSERT_TRUE(sdk->PressClose());
  }

  AdWorld world;
  TestClock clock;
  std::shared_ptr<RecordingAdListener> listener = std::make_shared<RecordingAdListener>();
  std::shared_ptr<SimulatedMediationSdk> sdk;
  std::unique_ptr<TradPlusAdManager> ads;
};

}  // namespace

TEST_F(TradPlusAdManagerTest, RewardAndInterstitialCallbacksRunOnTheMainThread) {
  Start();
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> rewardThreads, closeThreads;
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { rewardThreads.push_back(std::this_thread::get_id()); }));
  WatchAndClose();
  ASSERT_TRUE(world.FramesUntil([&] { return !rewardThreads.empty(); }));
  EXPECT_EQ(rewardThreads, std::vector<std::thread::id>{mainThread});
  for (const auto& r : listener->Reports()) EXPECT_EQ(r.thread, mainThread) << r.method;

  // The reward restarted the interstitial clock and opened the 5-second block.
  ASSERT_TRUE(world.FramesUntil([&] { return ads->IsFullscreenLoaded("inter-0"); }));
  EXPECT_FALSE(ads->ShowFullScreenVideo("inter-0", [] {}, ""));
  clock.Advance(10);
  ASSERT_TRUE(ads->ShowFullScreenVideo("inter-0", [&] { closeThreads.push_back(std::this_thread::get_id()); }, ""));
  WatchAndClose();
  ASSERT_TRUE(world.FramesUntil([&] { return !closeThreads.empty(); }));
  EXPECT_EQ(closeThreads, std::vector<std::thread::id>{mainThread});
  EXPECT_EQ(listener->Of("OnAdClosed", "fullScreenVideo").size(), 1u);
  EXPECT_FALSE(ads->CanShowFullScreenVideo()) << "an interstitial restarts the between-delay";
}

TEST_F(TradPlusAdManagerTest, ClosedEarlyGrantsNothingAndTheNextRewardRunsOnlyItsOwnCallback) {
  SimulatedAdSdkSettings s = Fast();
  s.CloseEarly = true;
  Start(s);
  std::vector<std::string> ran;
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { ran.push_back("first"); }));
  ASSERT_TRUE(sdk->PressClose()) << "close early shows the button at once";
  ASSERT_TRUE(world.FramesUntil([&] { return ads->IsRewardLoaded("reward-0"); })) << "the SDK reloads by itself";
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(listener->Has("OnAdClosed", "rewardVideo")) << "a close without reward reports nothing";
  EXPECT_EQ(ads->PendingRewardCallbacks(), 1u);

  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { ran.push_back("second"); }, "SCENE"));
  EXPECT_EQ(ads->SceneId(), "SCENE");
  sdk->AdvancePresentation(1000);
  ASSERT_TRUE(sdk->PressClose());
  ASSERT_TRUE(world.FramesUntil([&] { return !ran.empty(); }));
  world.Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(ads->PendingRewardCallbacks(), 1u) << "the first callback stays queued";
  EXPECT_TRUE(world.FramesUntil([&] { return ads->SceneId().empty(); })) << "the rewarded close clears the scene";
}

TEST_F(TradPlusAdManagerTest, AdInfoRevenueIsReadAndBadTextsNeverStopTheReward) {
  Start();
  bool rewarded = false;
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { rewarded = true; }));
  WatchAndClose();
  ASSERT_TRUE(world.FramesUntil([&] { return rewarded; }));
  const auto closed = listener->Of("OnAdClosed", "rewardVideo");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_DOUBLE_EQ(closed[0].Revenue, 12.5);
  EXPECT_EQ(closed[0].CurrencyType, "USD");
  const auto shown = listener->Of("OnAdShowCompleted", "rewardVideo");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_DOUBLE_EQ(shown[0].Revenue, 12.5);
  EXPECT_EQ(shown[0].Id, "reward-0");
  EXPECT_EQ(shown[0].Platform, "VelmoraHouseAds");

  // The SDK hands over a text that is not JSON.
  SimulatedAdSdkSettings s = Fast();
  s.AdInfoOverride = "not json at all";
  sdk->SetSettings(s);
  ASSERT_TRUE(world.FramesUntil([&] { return ads->IsRewardLoaded("reward-0"); }));
  vengine::ScopedLogCapture log;
  rewarded = false;
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { rewarded = true; }));
  WatchAndClose();
  ASSERT_TRUE(world.FramesUntil([&] { return rewarded; }));
  world.Frame();
  EXPECT_TRUE(log.Contains("TradPlus OnRewardedVideoAdReward TPAdInfo parse error:"));
  const auto badClose = listener->Of("OnAdClosed", "rewardVideo");
  ASSERT_EQ(badClose.size(), 2u);
  EXPECT_EQ(badClose[1].Id, "not json at all");
  EXPECT_EQ(badClose[1].CurrencyType, "");
  const auto badShow = listener->Of("OnAdShowCompleted", "rewardVideo");
  ASSERT_EQ(badShow.size(), 2u) << "the show-completed report still goes out";
  EXPECT_EQ(badShow[1].Id, "");
}

TEST(TradPlusAdInfoTest, ReadsEcpmThenIdAndSource) {
  struct Case {
    const char* text;
    bool ok;
    double revenue;
    const char* id;
  };
  const Case cases[] = {
      {R"({"ecpm":12.5,"adUnitId":"u1","adSourceName":"net"})", true, 12.5, "u1"},
      {R"({"ecpm":"3.25","adUnitId":"u2","adSourceName":"net"})", true, 3.25, "u2"},
      {R"({"ecpm":7,"adSourceName":"net"})", false, 7, ""},
      {R"({"adUnitId":"u3"})", false, 0, ""},
      {R"({"ecpm":"abc"})", false, 0, ""},
      {R"({"ecpm":"inf","adUnitId":"u4","adSourceName":"net"})", false, 0, ""},
      {R"({"ecpm":"nan","adUnitId":"u4","adSourceName":"net"})", false, 0, ""},
      {R"({"ecpm":-0.5,"adUnitId":"u4","adSourceName":"net"})", false, 0, ""},
      {R"({"ecpm":1e400,"adUnitId":"u4","adSourceName":"net"})", false, 0, ""},
      {R"([1,2])", false, 0, ""},
      {"", false, 0, ""},
  };
  for (const Case& c : cases) {
    AdInfo info;
    std::string error;
    EXPECT_EQ(TradPlusAdManager::ReadAdInfo(c.text, info, true, error), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(info.Revenue, c.revenue) << c.text;
    EXPECT_EQ(info.Id, c.id) << c.text;
    EXPECT_EQ(error.empty(), c.ok) << c.text;
  }
}

TEST_F(TradPlusAdManagerTest, LoadAndShowFailuresReachTheListener) {
  SimulatedAdSdkSettings s = Fast();
  s.FillRate = 0.0;
  Start(s, false);
  ASSERT_TRUE(world.FramesUntil([&] { return listener->Has("OnAdLoadedFailed", "rewardVideo"); }));
  EXPECT_EQ(listener->Of("OnAdLoadedFailed", "rewardVideo")[0].ErrMsg, "1003: no fill");
  EXPECT_FALSE(ads->ShowRewardVideo("reward-0", [] {}));
  EXPECT_EQ(ads->PendingRewardCallbacks(), 0u);

  ads.reset();
  listener = std::make_shared<RecordingAdListener>();
  s = Fast();
  s.ShowErrorCode = 2001;
  Start(s);
  bool rewarded = false;
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { rewarded = true; }, "SC"));
  ASSERT_TRUE(world.FramesUntil([&] { return listener->Has("OnAdShowError", "rewardVideo"); }));
  EXPECT_EQ(listener->Of("OnAdShowError", "rewardVideo")[0].SceneId, "SC");
  EXPECT_TRUE(ads->IsClosed());
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(sdk->CurrentPresentation().has_value());
}

TEST_F(TradPlusAdManagerTest, BannersShowAtTheBottomAndAnEmptyIdSkipsTheShow) {
  Start();
  ASSERT_TRUE(world.FramesUntil([&] { return listener->Has("OnAdLoaded", "banner"); }));
  EXPECT_FALSE(sdk->VisibleBanner().has_value()) << "banners load hidden";
  ads->ShowBanner(std::nullopt, BannerPosition::TOP, {});
  ASSERT_TRUE(sdk->VisibleBanner().has_value());
  EXPECT_EQ(sdk->VisibleBanner()->AdUnitId, "banner-0");
  EXPECT_EQ(sdk->VisibleBanner()->Height, 56);
  ASSERT_TRUE(world.FramesUntil([&] { return listener->Has("OnAdShow", "banner"); }));
  ads->HideBannerAd(std::nullopt);
  EXPECT_FALSE(sdk->VisibleBanner().has_value());

  // An out-of-range id reaches the backend as empty text: nothing is shown, nothing reported.
  ads->DoShowRewardAd("");
  EXPECT_FALSE(ads->IsClosed());
  EXPECT_FALSE(sdk->CurrentPresentation().has_value());
  EXPECT_FALSE(listener->Has("OnAdShow", "rewardVideo"));
}

TEST_F(TradPlusAdManagerTest, ABannerAskedForBeforeTheSdkStartedComesUpWithoutAShowError) {
  Start(Fast(), false);
  ads->ShowBanner(std::nullopt, BannerPosition::Bottom, {});
  ASSERT_TRUE(world.FramesUntil([&] { return listener->Has("OnAdShow", "banner"); }));
  EXPECT_TRUE(sdk->VisibleBanner().has_value());
  EXPECT_FALSE(listener->Has("OnAdShowError", "banner")) << "nothing failed: the banner was simply not there yet";

  // Hidden again before a second banner unit exists: nothing reaches the SDK, nothing fails.
  ads->HideBannerAd(std::string("banner-late"));
  ads->ShowBanner(std::string("banner-late"), BannerPosition::Bottom, {});
  world.Frame();
  EXPECT_FALSE(listener->Has("OnAdShowError", "banner"));
}

TEST_F(TradPlusAdManagerTest, InterstitialCloseWithoutCallbackStillReportsAndSplashIsOnlyEvaluated) {
  Start();
  clock.Advance(10);
  ASSERT_TRUE(ads->ShowFullScreenVideo("inter-0", ""));
  WatchAndClose();
  ASSERT_TRUE(world.FramesUntil([&] { return listener->Has("OnAdClosed", "fullScreenVideo"); }));
  EXPECT_EQ(world.Preferences().GetInt(InterstitialAdDisplayConditions::FirstAppLaunchKey), 0);

  EXPECT_FALSE(world.Preferences().HasKey(SplashAdDisplayConditions::FirstShowSplashKey));
  ads->ShowSplash();
  EXPECT_TRUE(world.Preferences().HasKey(SplashAdDisplayConditions::FirstShowSplashKey));
  EXPECT_FALSE(sdk->CurrentPresentation().has_value());
}

TEST_F(TradPlusAdManagerTest, ListenerTurnsTheLifecycleIntoAnalyticsAndOneRevenueRecord) {
  auto* analysis = world.root->AddComponent<AnalysisComponent>();
  GameEntry::Analysis = analysis;
  auto recorder = std::make_unique<RecordingAnalysis>();
  RecordingAnalysis* rec = recorder.get();
  analysis->AddAnalysisManager(std::move(recorder));
  listener.reset();
  sdk = std::make_shared<SimulatedMediationSdk>(Fast());
  world.Follow(sdk);
  ads = std::make_unique<TradPlusAdManager>(Config(), std::make_shared<TradPlusAdListener>(), true, sdk);
  ASSERT_TRUE(world.FramesUntil([&] { return rec->events.size() >= 6; })) << "the three requests and the three loads";
  bool rewarded = false;
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { rewarded = true; }));
  WatchAndClose();
  ASSERT_TRUE(world.FramesUntil([&] { return rewarded; }));

  const auto names = rec->Names();
  auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  for (const char* n : {"gt_ad_requestfullScreen", "gt_ad_requestreward", "gt_ad_requestbanner", "gt_ad_sendbanner",
                        "gt_ad_sendreward", "gt_ad_sendfullScreen", "gt_ad_showCompletedreward", "gt_ad_closereward"}) {
    EXPECT_TRUE(has(n)) << n;
  }
  EXPECT_EQ(rec->events[0].first, "gt_ad_requestfullScreen");
  EXPECT_EQ(rec->events[0].second.count("CountRound"), 1u) << "common parameters ride along";
  ASSERT_EQ(rec->revenue.size(), 1u);
  const auto& r = rec->revenue[0];
  EXPECT_EQ(std::get<std::string>(r.at("ad_platform")), "tradplusad");
  EXPECT_EQ(std::get<std::string>(r.at("currency_code")), "USD");
  EXPECT_DOUBLE_EQ(std::get<double>(r.at("ad_ecpm")), 0.0125);
  EXPECT_EQ(std::get<std::string>(r.at("ad_platformId")), "reward-0");
  EXPECT_EQ(std::get<std::string>(r.at("ad_networkName")), "VelmoraHouseAds");

  // Banners complete without revenue; failures carry their text.
  TradPlusAdListener direct;
  AdInfo banner;
  banner.Type = "banner";
  direct.OnAdShowCompleted(banner);
  AdInfo failed;
  failed.Type = "fullScreenVideo";
  failed.ErrMsg = "1003: no fill";
  direct.OnAdLoadedFailed(failed);
  AdInfo other;
  other.Type = "splash";
  direct.OnAdClicked(other);
  ASSERT_GE(rec->events.size(), 2u);
  const auto& last = rec->events.back();
  EXPECT_EQ(last.first, "gt_ad_failedfullScreen");
  EXPECT_EQ(last.second.at("add_err_msg"), "1003: no fill");
  EXPECT_EQ(rec->events[rec->events.size() - 2].first, "gt_ad_showCompletedbanner");
  EXPECT_EQ(rec->revenue.size(), 1u);
  ads.reset();
}

TEST_F(TradPlusAdManagerTest, PacingWaitsTheFirstDelayThenCountsGamesFromEachAdAndWaitsTheDelayBetween) {
  Start();
  // Distinct settings, as the start-up procedure or a remote configuration passes them.
  ads->UpdateAdCd(30, 90, 2, 10);
  auto show = [&] {
    ASSERT_TRUE(world.FramesUntil([&] { return ads->IsFullscreenLoaded("inter-0"); }));
    bool closed = false;
    ASSERT_TRUE(ads->ShowFullScreenVideo("inter-0", [&] { closed = true; }, ""));
    WatchAndClose();
    ASSERT_TRUE(world.FramesUntil([&] { return closed; }));
  };
  using S = InterstitialAdConditionState;
  auto state = [&] { return ads->InterstitialConditions().GetCurrentState(); };

  // A new device: the first interstitial waits the first delay, not the delay between.
  clock.Advance(29);
  EXPECT_EQ(state(), S::FirstInterstitialTooEarly);
  EXPECT_FALSE(ads->ShowFullScreenVideo("inter-0", [] {}, ""));
  clock.Advance(1);
  EXPECT_EQ(state(), S::FirstInterstitialReadyToShow);
  show();

  // After it, two games allow the next one before the delay between has passed.
  EXPECT_EQ(state(), S::InterstitialTooEarlyAndNotEnoughGamesPlayed);
  ads->GamePlayed();
  clock.Advance(45);
  EXPECT_FALSE(ads->CanShowFullScreenVideo()) << "one game of two, 45 s of 90";
  ads->GamePlayed();
  EXPECT_EQ(state(), S::EnoughGamesWerePlayed);
  show();

  // That ad starts the count again: the games before it no longer count.
  EXPECT_EQ(state(), S::InterstitialTooEarlyAndNotEnoughGamesPlayed);
  EXPECT_EQ(ads->InterstitialConditions().GetCurrentStateToString(),
            "InterstitialTooEarlyAndNotEnoughGamesPlayed - 0s/90s - 0/2");
  ads->GamePlayed();
  clock.Advance(89);
  EXPECT_FALSE(ads->CanShowFullScreenVideo()) << "one game of two, 89 s of 90";
  clock.Advance(1);
  EXPECT_EQ(state(), S::InterstitialReadyToShow);
  show();
  EXPECT_FALSE(ads->CanShowFullScreenVideo()) << "the delay between starts again at the third ad";
}
