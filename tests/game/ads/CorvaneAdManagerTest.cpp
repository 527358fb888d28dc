// The Android ad backend over the JNI-shaped bridge, with the desktop fake of the SDK's proxy
// class reporting from a thread of its own.

#include <gtest/gtest.h>

#include "game/ads/AdTestSupport.h"
#include "game/ads/CorvaneAdManager.h"
#include "game/ads/DesktopCorvaneSdkProxy.h"

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

class CorvaneAdManagerTest : public ::testing::Test {
 protected:
  CorvaneAdManagerTest() : proxy(bridge) { ads = std::make_unique<CorvaneAdManager>(AdConfig{}, listener, bridge); }
  ~CorvaneAdManagerTest() override { ads.reset(); }

  void Report(const std::string& method, AndroidArgs args = {}) {
    ASSERT_TRUE(proxy.Report(method, std::move(args)));
    world.Frame();
  }

  AdWorld world;
  TestClock clock;
  std::shared_ptr<DesktopAndroidBridge> bridge = std::make_shared<DesktopAndroidBridge>();
  DesktopCorvaneSdkProxy proxy;
  std::shared_ptr<RecordingAdListener> listener = std::make_shared<RecordingAdListener>();
  std::unique_ptr<CorvaneAdManager> ads;
};

}  // namespace

TEST_F(CorvaneAdManagerTest, CreatesTheProxyAndRegistersItsListener) {
  const auto calls = bridge->Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].javaClass, "com.qnsdk.plugin.QNSDKProxy");
  EXPECT_EQ(calls[0].method, "<init>");
  EXPECT_EQ(calls[1].method, "setProxyADListener");
  EXPECT_TRUE(proxy.HasListener());
  EXPECT_EQ(ads->SdkListener()->JavaInterface(), "com.qnsdk.plugin.listener.QNProxyADListener");

  EXPECT_FALSE(ads->ShowRewardVideo("", [] {}));
  proxy.SetRewardVideoReady(true);
  EXPECT_TRUE(ads->ShowRewardVideo("", [] {}));
  EXPECT_EQ(bridge->CallCount(CorvaneAdManager::ProxyClass, "showRewardVideo"), 1);
  EXPECT_EQ(bridge->CallCount(CorvaneAdManager::ProxyClass, "isRewardVideoReady"), 2);
}

TEST_F(CorvaneAdManagerTest, LoadReportsCarryTheirCodeAsNumber) {
  struct Case {
    const char* method;
    AndroidArgs args;
    const char* type;
    int code;
  };
  const Case cases[] = {
      {"onRequestVideoFailure", {std::string("3001"), std::string("no fill")}, "rewardVideo", 3001},
      {"onRequestVideoFailure", {std::string("E42"), std::string("odd")}, "rewardVideo", 0},
      {"onRequestVideoSuccess", {}, "rewardVideo", 2000},
      {"onRequestInterFailure", {std::string("-7"), std::string("x")}, "fullScreenVideo", -7},
      {"onRequestBannerSuccess", {}, "banner", 2000},
  };
  for (const Case& c : cases) Report(c.method, c.args);
  const auto loaded = listener->Of("OnAdLoaded");
  ASSERT_EQ(loaded.size(), std::size(cases));
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_EQ(loaded[i].Type, cases[i].type) << cases[i].method;
    EXPECT_EQ(loaded[i].Code, cases[i].code) << cases[i].method;
  }
  Report("onShowVideoFailure", {std::string("1"), std::string("x")});
  ASSERT_EQ(listener->Of("OnAdShowCompleted").size(), 1u);
  EXPECT_EQ(listener->Of("OnAdShowCompleted")[0].ShowResult, ShowResult::Error);
}

TEST_F(CorvaneAdManagerTest, OnlyAGrantedRewardRunsTheLatestCallbackOnTheMainThread) {
  proxy.SetRewardVideoReady(true);
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> ran;
  std::thread::id rewardThread;
  ASSERT_TRUE(ads->ShowRewardVideo("", [&] { ran.push_back("first"); }));
  proxy.SetRewardVideoReady(true);
  ASSERT_TRUE(ads->ShowRewardVideo("", [&] {
    ran.push_back("second");
    rewardThread = std::this_thread::get_id();
  }));

  clock.Advance(100);
  Report("onRewarded", {false});
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(listener->Of("OnAdClosed", "rewardVideo").size(), 1u) << "the close report goes out anyway";
  EXPECT_TRUE(ads->CanShowFullScreenVideo()) << "pacing untouched by a refused reward";

  Report("onRewarded", {true});
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(rewardThread, mainThread);
  EXPECT_EQ(ads->PendingRewardCallbacks(), 1u);
  EXPECT_FALSE(ads->CanShowFullScreenVideo()) << "a granted reward restarts the interstitial clock";
  for (const auto& r : listener->Reports()) EXPECT_EQ(r.thread, mainThread) << r.method;

  // Interstitial close callbacks are never run by this backend.
  bool closed = false;
  proxy.SetInterReady(true);
  clock.Advance(100);
  ASSERT_TRUE(ads->ShowFullScreenVideo("", [&] { closed = true; }, ""));
  Report("onClosedInter", {true});
  EXPECT_FALSE(closed);
  EXPECT_EQ(listener->Of("OnAdClosed", "fullScreenVideo").size(), 1u);
}
