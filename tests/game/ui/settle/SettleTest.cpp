// The settlement popups: the tap guard and the single interstitial, the once-a-minute bonus
// offer, and the doubled gold counted up while the game is frozen.

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/FormWorld.h"
#include "game/ui/settle/SettleMultipleRewardPopup.h"
#include "game/ui/settle/SettlePopup.h"
#include "game/ui/settle/SettleServices.h"

namespace Velmora::test {
namespace {

class FakeServices : public SettleServices {
 public:
  SettleRun run;
  double now = 0.0;
  std::optional<double> bonusTime;
  bool videoReady = true;
  std::function<void()> pendingReward;
  int interstitials = 0;
  int playCount = 1;
  int unlock = 2;
  int goldAdded = 0;
  int loadingTips = 0;

  SettleRun CurrentRun() override { return run; }
  bool MayOfferBonus() override { return !bonusTime || now - *bonusTime >= 60.0; }
  void RecordBonusTime() override { bonusTime = now; }
  bool IsRewardVideoReady() override { return videoReady; }
  bool ShowRewardVideo(std::function<void()> onRewarded) override {
    if (!videoReady) return false;
    pendingReward = std::move(onRewarded);
    return true;
  }
  void SendShowRewardEvent() override {}
  void ShowVideoLoading() override { ++loadingTips; }
  void AddGold(int gold) override { goldAdded += gold; }
  int PlayCount() override { return playCount; }
  int InterstitialUnlockPlayCount() override { return unlock; }
  void ShowInterstitial() override { ++interstitials; }
  void ShowBanner() override {}
  void HideBanner() override {}
  void PlayUISound(const char*) override {}
};

class SettleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!world.ui.platform) GTEST_SKIP() << "no headless platform";
    UIExtension::RegisterPopup(SettlePopup::FormName, &SettlePopup::Build);
    UIExtension::RegisterPopup(SettleMultipleRewardPopup::FormName, &SettleMultipleRewardPopup::Build);
    services = std::make_shared<FakeServices>();
    services->run.gold = 120;
    services->run.distance = 345.6f;
    SettleServices::Set(services);
    // The game is frozen during settlement.
    vengine::Time::SetTimeScale(0.0f);
  }
  void TearDown() override { SettleServices::Set(nullptr); }

  SettlePopup* Open() {
    SettlePopup::OpenForRun([this] { ++closedCount; });
    world.Step(3);
    return dynamic_cast<SettlePopup*>(UIExtension::GetPopup(*world.manager, SettlePopup::FormName));
  }
  SettleMultipleRewardPopup* Bonus() {
    return dynamic_cast<SettleMultipleRewardPopup*>(UIExtension::GetPopup(*world.manager, SettleMultipleRewardPopup::FormName));
  }
  /// Real seconds of frames.
  void Wait(float seconds) { world.Step(static_cast<int>(seconds * 60.0f) + 1); }

  FormWorld world;
  std::shared_ptr<FakeServices> services;
  int closedCount = 0;
};

TEST_F(SettleTest, TwoQuickTapsCloseOnceWithOneInterstitial) {
  services->bonusTime = 0.0;  // offered a moment ago: no bonus popup
  services->playCount = 3;
  SettlePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GoldText()->text, "+120");
  Wait(1.0f);
  ASSERT_TRUE(popup->ContinueButton()->IsInteractable());
  popup->ContinueButton()->onClick.Invoke();
  popup->ContinueButton()->onClick.Invoke();
  EXPECT_EQ(services->interstitials, 1);
  Wait(1.0f);
  EXPECT_EQ(closedCount, 1);
  EXPECT_FALSE(UIExtension::HasPopup(*world.manager, SettlePopup::FormName));
}

TEST_F(SettleTest, NoInterstitialBeforeTheUnlockPlayCount) {
  services->bonusTime = 0.0;
  services->playCount = 1;
  SettlePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  Wait(1.0f);
  popup->TapToContinue();
  Wait(1.0f);
  EXPECT_EQ(services->interstitials, 0);
  EXPECT_EQ(closedCount, 1);
}

TEST_F(SettleTest, BonusPopupAtMostOnceAMinuteAndDecliningStartsTheWait) {
  services->now = 1000.0;
  SettlePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->ContinueButton()->IsInteractable());
  Wait(0.6f);  // the entrance has played; the offer comes half a second later
  EXPECT_EQ(Bonus(), nullptr);
  Wait(0.6f);
  SettleMultipleRewardPopup* bonus = Bonus();
  ASSERT_NE(bonus, nullptr);
  EXPECT_FALSE(popup->ContinueButton()->IsInteractable());
  bonus->OnCloseButtonClick(nullptr);  // declined
  EXPECT_TRUE(popup->ContinueButton()->IsInteractable());
  ASSERT_TRUE(services->bonusTime.has_value());
  EXPECT_DOUBLE_EQ(*services->bonusTime, 1000.0);
  popup->TapToContinue();
  Wait(1.0f);
  ASSERT_EQ(closedCount, 1);

  // Settling again 30 s later: no offer, continue is free right after the entrance.
  services->now = 1030.0;
  popup = Open();
  ASSERT_NE(popup, nullptr);
  Wait(0.6f);
  EXPECT_TRUE(popup->ContinueButton()->IsInteractable());
  Wait(1.0f);
  EXPECT_EQ(Bonus(), nullptr);
  popup->TapToContinue();
  Wait(1.0f);

  // A minute after the decline the offer is back.
  services->now = 1061.0;
  popup = Open();
  Wait(1.5f);
  EXPECT_NE(Bonus(), nullptr);
}

TEST_F(SettleTest, WatchedVideoDoublesTheGoldWhileFrozen) {
  services->bonusTime = 0.0;
  services->now = 10.0;
  SettlePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->DoubleButton()->IsInteractable());
  popup->DoubleButton()->onClick.Invoke();
  EXPECT_FALSE(popup->DoubleButton()->sceneObject().activeSelf());
  ASSERT_TRUE(services->pendingReward);
  services->pendingReward();
  EXPECT_EQ(services->goldAdded, 120);
  EXPECT_DOUBLE_EQ(*services->bonusTime, 10.0);
  Wait(0.7f);  // the count runs on real time with the game frozen
  EXPECT_EQ(popup->GoldText()->text, "+240");
  EXPECT_TRUE(popup->ContinueButton()->IsInteractable());
}

TEST_F(SettleTest, NoVideoReadyTellsThePlayerAndCreditsNothing) {
  services->bonusTime = 0.0;
  services->videoReady = false;
  SettlePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->DoubleButton()->IsInteractable());
  popup->DoubleGet(nullptr);  // ignored: not interactable
  EXPECT_EQ(services->loadingTips, 0);
  // The bonus popup's button asks anyway and shows the loading tip.
  services->bonusTime.reset();
  popup->TapToContinue();
  Wait(1.0f);
  popup = Open();
  Wait(1.5f);
  SettleMultipleRewardPopup* bonus = Bonus();
  ASSERT_NE(bonus, nullptr);
  bonus->DoubleGet(nullptr);
  EXPECT_EQ(services->loadingTips, 1);
  EXPECT_EQ(services->goldAdded, 0);
  EXPECT_TRUE(bonus->WatchButton()->sceneObject().activeSelf());
}

TEST_F(SettleTest, RunWithoutGoldOffersNoDoubling) {
  services->run.gold = 0;
  SettlePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->DoubleButton()->sceneObject().activeSelf());
  Wait(1.5f);  // past the moment the bonus popup would open
  EXPECT_EQ(Bonus(), nullptr);
  EXPECT_TRUE(popup->ContinueButton()->IsInteractable());
  EXPECT_FALSE(services->bonusTime.has_value());  // the once-a-minute offer is still to come
  popup->TapToContinue();
  Wait(1.0f);
  EXPECT_EQ(closedCount, 1);

  // The next run that earns something gets the offer.
  services->run.gold = 45;
  popup = Open();
  EXPECT_TRUE(popup->DoubleButton()->sceneObject().activeSelf());
  Wait(1.5f);
  EXPECT_NE(Bonus(), nullptr);
}

}  // namespace
}  // namespace Velmora::test
