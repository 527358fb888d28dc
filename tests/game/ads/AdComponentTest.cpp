// The ad façade: what callers get before Init, ad ids, the callback stacks and the pacing gate.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ads/AdComponent.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/EditorAdManager.h"
#include "game/ads/TradPlusAdManager.h"
#include "game/ui/settle/SettleServices.h"

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

/// A backend whose ads are always ready; counts the SDK questions and keeps the shows.
class ScriptedAdManager : public BaseAdManager {
 public:
  using BaseAdManager::BaseAdManager;
  // Answering yes to every id leaves refusal to the pacing gate alone. The counter lets a test
  // prove that a refused interstitial never got as far as this question.
  bool IsFullscreenLoaded(const std::string&) override {
    ++fullscreenQueries;
    return true;
  }
  bool IsRewardLoaded(const std::string&) override { return true; }
  void DoShowSplash() override {}
  void DoShowFullScreenVideoAd(const std::string& id) override { shows.push_back("inter:" + id); }
  // The entry gets "@" and the scene appended, so the recorded text also tells which overload was
  // reached: "inter:interstitial-0@S2" came through here, while "inter:interstitial-0" came
  // through the form without a scene.
  void DoShowFullScreenVideoAd(const std::string& id, const std::string& scene) override {
    shows.push_back("inter:" + id + "@" + scene);
  }
  void DoShowRewardAd(const std::string& id) override { shows.push_back("reward:" + id); }
  void DoShowRewardAd(const std::string& id, const std::string& scene) override {
    shows.push_back("reward:" + id + "@" + scene);
  }
  void InitAd() override {}

  int fullscreenQueries = 0;
  std::vector<std::string> shows;
};

// Shared setup for the façade tests. Advancing the clock moves the pacing forward without real
// waiting, so a 60 s gap costs no test time.
class AdComponentTest : public ::testing::Test {
 protected:
  // Publishes the component through GameEntry::Ad as well as returning it, because code such as
  // SettleServices is given no pointer to it. The scene object owns the component, so callers must
  // not delete it.
  AdComponent* MakeAds() {
    auto* ads = world.root->AddComponent<AdComponent>();
    GameEntry::Ad = ads;
    return ads;
  }
  // Installs the factory first and then calls Init, which is what runs it; the other order would
  // leave Init without the scripted backend. The returned pointer is borrowed and stays null if
  // Init creates nothing, as it does for a disabled component.
  ScriptedAdManager* InitScripted(AdComponent& ads) {
    ScriptedAdManager* created = nullptr;
    // Captures a local by reference, so the factory has to run before InitScripted returns. The
    // raw pointer is noted before ownership is handed over with the returned unique_ptr.
    ads.SetBackendFactory([&created](const AdConfig& config, std::shared_ptr<AdListener> listener, bool autoLoad) {
      auto m = std::make_unique<ScriptedAdManager>(config, std::move(listener), autoLoad);
      created = m.get();
      return m;
    });
    ads.Init(60, 60, 2, 10);
    return created;
  }

  AdWorld world;
  TestClock clock;
};

}  // namespace

// Each request made without a backend must give a plain refusal (false or an empty id) and log one
// warning. The reward callback must stay unrun, otherwise a player would be paid for an ad that
// was never shown.
TEST_F(AdComponentTest, BeforeInitEveryRequestWarnsAndSaysNo) {
  AdComponent* ads = MakeAds();
  vengine::ScopedLogCapture log;
  bool rewarded = false;
  EXPECT_FALSE(ads->ShowRewardVideo("reward-0", [&] { rewarded = true; }));
  EXPECT_FALSE(ads->ShowRewardVideo("reward-0", [&] { rewarded = true; }, "scene"));
  EXPECT_EQ(ads->GetRewardAdId(0), "");
  EXPECT_FALSE(ads->IsShowFullScreenVideo("inter-0"));
  int warnings = 0;
  for (const auto& line : log.Lines()) {
    // The comparison adds 1 for a matching line and 0 for others. Four calls were made above (two
    // reward shows, one id lookup, one interstitial question), so the sum must be 4.
    warnings += line.level == vengine::LogLevel::Warning && line.text.find("Ad Component Disabled!") != std::string::npos;
  }
  EXPECT_EQ(warnings, 4) << "one warning per call";
  ads->InterstitialEntryAdScene("inter-0", "scene");  // silent without a backend
  EXPECT_EQ(log.Count(vengine::LogLevel::Warning), 4);
  EXPECT_FALSE(rewarded);

  ads->SetEnabled(false);
  ads->Init(60, 60, 2, 10);
  EXPECT_EQ(ads->AdManager(), nullptr) << "a disabled component creates no backend";
}

TEST_F(AdComponentTest, AdIdsComeFromTheBuildConfigurationAndOutOfRangeIsEmptySilently) {
  AdComponent* ads = MakeAds();
  InitScripted(*ads);
  vengine::ScopedLogCapture log;
  EXPECT_EQ(ads->GetRewardAdId(0), "reward-0");
  EXPECT_EQ(ads->GetRewardAdId(1), "reward-1");
  EXPECT_EQ(ads->GetBannerAdId(0), "banner-0");
  EXPECT_EQ(ads->GetFullScreenAdId(0), "interstitial-0");
  // Two reward ids are configured, so 2 is the first index past the end; -1 covers the negative
  // side and 100 a far miss.
  for (int index : {2, -1, 100}) EXPECT_EQ(ads->GetRewardAdId(index), "") << index;
  EXPECT_EQ(ads->GetBannerAdId(1), "");
  EXPECT_EQ(log.Lines().size(), 0u);
}

// Callbacks are kept as a stack: with "first" and then "second" queued, one reward runs "second"
// and leaves one pending. The scripted backend never reports events itself, so the test fetches
// each action and runs it by hand.
TEST_F(AdComponentTest, ARewardPopsOnlyTheMostRecentCallback) {
  AdComponent* ads = MakeAds();
  ScriptedAdManager* backend = InitScripted(*ads);
  std::vector<std::string> ran;
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { ran.push_back("first"); }));
  ASSERT_TRUE(ads->ShowRewardVideo("reward-0", [&] { ran.push_back("second"); }, [&] { ran.push_back("closed"); }, "S1"));
  EXPECT_EQ(backend->shows, (std::vector<std::string>{"reward:reward-0", "reward:reward-0@S1"}));

  if (auto reward = backend->GetCurrentCallBackAction()) reward();
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(backend->PendingRewardCallbacks(), 1u) << "the first show never earned its reward and stays queued";
  if (auto closed = backend->GetAdClosedAction()) closed();
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "closed"}));
  // Fetching the closed action also removed it, so asking again gives null and a close callback
  // cannot run twice.
  EXPECT_EQ(backend->GetAdClosedAction(), nullptr);
}

// Checks the order of the two gates: time first, SDK second. A refused show must also leave
// nothing queued, or its callback would later be run by some other ad's close.
TEST_F(AdComponentTest, PacingDecidesBeforeTheSdkIsAsked) {
  AdComponent* ads = MakeAds();
  ScriptedAdManager* backend = InitScripted(*ads);  // 60 s before the first interstitial
  bool closed = false;
  EXPECT_FALSE(ads->IsShowFullScreenVideo("interstitial-0"));
  ads->ShowFullScreenVideo("interstitial-0", [&] { closed = true; }, "");
  EXPECT_EQ(backend->fullscreenQueries, 0) << "the SDK is not queried while pacing forbids the ad";
  EXPECT_EQ(backend->PendingInterstitialCallbacks(), 0u);

  // Exactly 60 s is enough; the limit is inclusive.
  clock.Advance(60);
  EXPECT_TRUE(ads->IsShowFullScreenVideo("interstitial-0"));
  ads->ShowFullScreenVideo("interstitial-0", [&] { closed = true; }, "S2");
  EXPECT_EQ(backend->shows, std::vector<std::string>{"inter:interstitial-0@S2"});
  EXPECT_EQ(backend->PendingInterstitialCallbacks(), 1u);

  // New pacing restarts the countdown.
  ads->UpdateAdCd(30, 30, 2, 10);
  // Over 60 s have passed since Init, yet the answer is no, because the 30 s are counted from the
  // update and not from the start.
  EXPECT_FALSE(ads->IsShowFullScreenVideo("interstitial-0"));
  clock.Advance(30);
  EXPECT_TRUE(ads->IsShowFullScreenVideo("interstitial-0"));
  EXPECT_FALSE(closed);
}

// The clock is never advanced here, yet the interstitial is allowed straight after Init and for an
// unknown id: the editor backend does not hold callers to the 60 s wait.
TEST_F(AdComponentTest, EditorBackendGrantsShortFormsAtOnce) {
  AdComponent* ads = MakeAds();
  ads->SetBackendFactory([](const AdConfig& c, std::shared_ptr<AdListener> l, bool) {
    return std::make_unique<EditorAdManager>(c, std::move(l));
  });
  ads->Init(60, 60, 2, 10);
  int rewards = 0, closes = 0;
  EXPECT_TRUE(ads->ShowRewardVideo(ads->GetRewardAdId(0), [&] { ++rewards; }));
  EXPECT_TRUE(ads->IsShowFullScreenVideo("any"));
  ads->ShowFullScreenVideo("any", [&] { ++closes; }, "");
  // Returns true but runs neither callback, so both totals below still come from the two shorter
  // calls: one reward and one close.
  EXPECT_TRUE(ads->ShowRewardVideo("any", [&] { ++rewards; }, [&] { ++closes; }, "scene"));
  EXPECT_EQ(rewards, 1) << "the longest form keeps its callbacks queued";
  EXPECT_EQ(closes, 1);
}

TEST_F(AdComponentTest, BannerLoadedSetsTheFlagWithoutACallerCallback) {
  AdComponent* ads = MakeAds();
  // The lambda fills in the settings within a single expression. Zero latency keeps the wait
  // short, and a fixed seed makes the simulated SDK repeat the same run.
  auto sdk = std::make_shared<SimulatedMediationSdk>([] {
    SimulatedAdSdkSettings s;
    s.LoadLatencyMs = 0;
    s.Seed = 1;
    return s;
  }());
  world.Follow(sdk);
  ads->SetBackendFactory([sdk](const AdConfig& c, std::shared_ptr<AdListener> l, bool autoLoad) {
    return std::make_unique<TradPlusAdManager>(c, std::move(l), autoLoad, sdk);
  });
  ads->Init(60, 60, 2, 10);
  ads->ShowBanner(ads->GetBannerAdId(0), BannerPosition::Bottom);
  // The load result arrives in a later frame, so the flag must still be false right after the
  // request.
  EXPECT_FALSE(ads->IsBannerLoaded());
  ASSERT_TRUE(world.FramesUntil([&] { return ads->IsBannerLoaded(); }));
  ASSERT_TRUE(sdk->VisibleBanner().has_value());
  EXPECT_EQ(sdk->VisibleBanner()->AdUnitId, "banner-0");
  ads->HideBanner(ads->GetBannerAdId(0));
  EXPECT_FALSE(sdk->VisibleBanner().has_value());
  ads->DestroyBanner(ads->GetBannerAdId(0));
  EXPECT_FALSE(sdk->VisibleBanner().has_value()) << "destroying leaves the banner as it was";
}

TEST_F(AdComponentTest, TheSettlementsInterstitialGoesThroughThePacing) {
  // The settlement asks through its services; the façade's backend and pacing decide.
  AdComponent* ads = MakeAds();
  ScriptedAdManager* backend = InitScripted(*ads);
  SettleServices services;
  EXPECT_EQ(services.InterstitialUnlockPlayCount(), 2) << "without remote configuration the default holds";
  clock.Advance(60);
  services.ShowInterstitial();
  EXPECT_EQ(backend->shows, std::vector<std::string>{"inter:interstitial-0"});
  // The scripted backend only records shows, so the display has to be reported by hand. This
  // report starts the gap between interstitials; without it the next request would not be held
  // back by the ad just shown.
  backend->InterstitialConditions().InterstitialDisplayed();
  services.ShowInterstitial();
  EXPECT_EQ(backend->shows.size(), 1u) << "pacing: 60 s between interstitials";
  clock.Advance(61);
  services.ShowInterstitial();
  EXPECT_EQ(backend->shows.size(), 2u);
}

// The stored first-splash key serves as the visible trace of the evaluation: absent after leaving,
// present after returning. Only the return to the foreground may write it.
TEST_F(AdComponentTest, ComingBackFromTheBackgroundEvaluatesTheSplash) {
  AdComponent* ads = MakeAds();
  InitScripted(*ads);
  vengine::AppEventHub hub;
  ads->FollowApplicationEvents(hub);
  hub.Fire(vengine::AppEvent::WillEnterBackground);
  EXPECT_FALSE(world.Preferences().HasKey(SplashAdDisplayConditions::FirstShowSplashKey)) << "going away does nothing";
  hub.Fire(vengine::AppEvent::DidEnterForeground);
  EXPECT_TRUE(world.Preferences().HasKey(SplashAdDisplayConditions::FirstShowSplashKey));
}
