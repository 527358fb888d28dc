// The ads of the real program, headless, over the simulated mediation SDK: the settlement's doubled
// gold, the garage's free part upgrade and the Tractor for a watched video, and the interstitial
// the settlement asks for from the second run on, as the pacing allows. The SDK answers at once
// and every frame first lets its worker thread send what is due, so frames alone decide the
// outcome; the clock the pacing and the offer cool-downs read is the test's.

#include <gtest/gtest.h>

#include "engine/input/SyntheticInput.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/ads/AdComponent.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/SimulatedMediationSdk.h"
#include "game/ads/TradPlusAdManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/run/GameController.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/main/MainView.h"
#include "game/ui/main/VehicleItem.h"
#include "game/ui/main/VehiclePartItem.h"
#include "game/ui/popups/VehiclePartUpgradePopup.h"
#include "game/ui/popups/VehicleUnlockPopup.h"
#include "game/ui/settle/SettleMultipleRewardPopup.h"
#include "game/ui/settle/SettlePopup.h"

using namespace Velmora;

namespace {

constexpr int TractorId = 4;

class RewardedFlowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    _app.reset();
    vengine::Time::SetTimeScale(1.0f);
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  /// Starts the program on a fresh device. A first-time player goes straight into a run; a
  /// returning one (past the first run's tutorial) stops in the menu. `prepare` writes stored
  /// progress before the launch.
  void Launch(bool returningPlayer, const std::function<void(vengine::SecureKeyValueStore&)>& prepare = {}) {
    _dir = std::filesystem::temp_directory_path() /
           ("velmora-rewarded-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    {
      vengine::SecureKeyValueStore store(_dir);
      store.SetInt(MainView::FirstShowQuestionnaire, 1);  // the first menu's questionnaire is out of the way
      if (returningPlayer) store.SetInt("guide_GasGuide", 1);
      if (prepare) prepare(store);
    }
    LaunchOptions options;
    options.headless = true;
    options.dataDir = _dir;
    options.language = "en";
    _app = std::make_unique<GameApp>(options);
    ASSERT_TRUE(_app->Init());
    SimulatedAdSdkSettings s;
    s.LoadLatencyMs = 0;
    s.RewardedSeconds = 1.0f;
    s.InterstitialSeconds = 1.0f;
    s.Seed = 11;
    _sdk = std::make_shared<SimulatedMediationSdk>(s);
    // The program's own backend and listener, over an SDK that answers at once. (The registry
    // is filled on the first frame; the component is there already.)
    auto* ads = _app->world().FindObjectOfType<AdComponent>();
    ASSERT_NE(ads, nullptr);
    ads->SetBackendFactory([sdk = _sdk](const AdConfig& c, std::shared_ptr<AdListener> l, bool autoLoad) {
      return std::make_unique<TradPlusAdManager>(c, std::move(l), autoLoad, sdk);
    });
    if (returningPlayer) {
      ASSERT_TRUE(FramesUntil([&] { return View() != nullptr; }, 900));
    } else {
      ASSERT_TRUE(FramesUntil([&] { return Run() && Run()->State() == GameState::Started; }, 900));
    }
    auto* backend = dynamic_cast<TradPlusAdManager*>(GameEntry::Ad->AdManager());
    ASSERT_TRUE(backend && backend->SharedSdk() == _sdk);
    ASSERT_TRUE(FramesUntil([&] { return GameEntry::Ad->IsShowRewardVideo(GameEntry::Ad->GetRewardAdId(0)); }));
  }

  void Frame() {
    ASSERT_TRUE(_sdk->WaitIdle()) << "the simulated SDK's worker hangs";
    _app->Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return done();
  }
  /// A tap delivered at the object, as the menu tests do.
  void Tap(vengine::SceneObject& object) {
    vengine::PointerEventData e;
    e.position = object.GetComponent<vengine::RectTransform>()->ScreenRect().center();
    e.pointerPress = &object;
    vengine::ExecuteEvents::ExecuteHierarchy<vengine::IPointerClickHandler>(
        &object, [&](vengine::IPointerClickHandler& h) { h.OnPointerClick(e); });
    Frames(2);
  }

  GameController* Run() const { return GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr; }
  std::string Procedure() const {
    auto* p = GameEntry::Procedure ? GameEntry::Procedure->CurrentProcedure() : nullptr;
    return p ? p->Name() : "";
  }
  MainView* View() const {
    auto* main = GameEntry::Procedure ? dynamic_cast<ProcedureMain*>(GameEntry::Procedure->CurrentProcedure()) : nullptr;
    return main ? dynamic_cast<MainView*>(main->MainView()) : nullptr;
  }
  template <typename T>
  T* Popup(const char* name) const {
    return GameEntry::UI ? dynamic_cast<T*>(UIExtension::GetPopup(*GameEntry::UI, name)) : nullptr;
  }
  int Gold() const { return GameEntry::Currency->Get(CurrencyType::Gold); }

  /// The rewarded video or interstitial on screen, watched to its end (the overlay counts it
  /// down in unscaled time) and closed with its button.
  void WatchTheAd(SimulatedMediationSdk::AdKind kind) {
    ASSERT_TRUE(_sdk->CurrentPresentation().has_value()) << "an ad is on screen";
    EXPECT_EQ(_sdk->CurrentPresentation()->Kind, kind);
    ASSERT_TRUE(FramesUntil([&] { return _sdk->CurrentPresentation()->CanClose; }, 200));
    ASSERT_TRUE(_sdk->PressClose());
    Frames(2);
  }

  /// Ends the run on the road and waits for the settlement popup.
  SettlePopup* EndRunAndSettle() {
    EXPECT_TRUE(Run() && Run()->State() == GameState::Started);
    if (!Run()) return nullptr;
    Run()->EndRun();
    EXPECT_TRUE(FramesUntil([&] { return Procedure() == "ProcedureSettle" && Popup<SettlePopup>(SettlePopup::FormName); }, 600));
    return Popup<SettlePopup>(SettlePopup::FormName);
  }
  /// Declines the bonus offer if it comes and taps continue once it is free; true when that
  /// put an interstitial on screen.
  bool LeaveSettlement() {
    SettlePopup* settle = Popup<SettlePopup>(SettlePopup::FormName);
    EXPECT_NE(settle, nullptr);
    if (!settle) return false;
    FramesUntil([&] { return settle->ContinueButton()->IsInteractable() || Popup<BasePopup>(SettleMultipleRewardPopup::FormName); }, 120);
    if (BasePopup* bonus = Popup<BasePopup>(SettleMultipleRewardPopup::FormName)) Tap(bonus->closeBtn->sceneObject());
    EXPECT_TRUE(FramesUntil([&] { return settle->ContinueButton()->IsInteractable(); }, 120));
    Tap(settle->ContinueButton()->sceneObject());
    return _sdk->CurrentPresentation().has_value();
  }
  /// From the settlement back to the menu and into the next run.
  void NextRun() {
    ASSERT_TRUE(FramesUntil([&] { return View() != nullptr; }, 600));
    Frames(30);
    Tap(View()->StartButton()->sceneObject());
    ASSERT_TRUE(FramesUntil([&] { return Run() && Run()->State() == GameState::Started; }, 900));
  }

  std::vector<nlohmann::json> Lines(const char* file) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(_dir / file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  int Count(const char* event) const {
    int n = 0;
    for (const auto& l : Lines("analytics_firebase.jsonl")) n += l["event"] == event;
    return n;
  }

  Testing::TestClock _clock{1'800'000'000};
  std::filesystem::path _dir;
  std::unique_ptr<GameApp> _app;
  std::shared_ptr<SimulatedMediationSdk> _sdk;
};

}  // namespace

TEST_F(RewardedFlowTest, AWatchedVideoAtTheSettlementCreditsTheRunsGoldOnceMorePerVideo) {
  Launch(false);
  // Gold picked up on the road counts for the run and is credited while driving.
  GameEntry::Currency->Add(CurrencyType::Gold, 40, true, 1);
  Frames(2);
  ASSERT_EQ(Run()->GoldCollected(), 40);
  SettlePopup* settle = EndRunAndSettle();
  ASSERT_NE(settle, nullptr);
  const int before = Gold();
  EXPECT_EQ(settle->GoldText()->text, "+40");
  EXPECT_TRUE(settle->DoubleButton()->IsInteractable()) << "a video was ready when the settlement opened";

  // The bonus popup comes once the entrance has played; its video doubles the run's gold.
  ASSERT_TRUE(FramesUntil([&] { return Popup<SettleMultipleRewardPopup>(SettleMultipleRewardPopup::FormName); }, 120));
  auto* bonus = Popup<SettleMultipleRewardPopup>(SettleMultipleRewardPopup::FormName);
  Tap(bonus->WatchButton()->sceneObject());
  EXPECT_EQ(Gold(), before) << "nothing before the reward";
  WatchTheAd(SimulatedMediationSdk::AdKind::Rewarded);
  EXPECT_EQ(Gold(), before + 40);
  EXPECT_FALSE(Popup<SettleMultipleRewardPopup>(SettleMultipleRewardPopup::FormName)) << "the bonus popup closes itself";
  ASSERT_TRUE(FramesUntil([&] { return settle->ContinueButton()->IsInteractable(); }, 120)) << "free once the count ends";
  EXPECT_EQ(settle->GoldText()->text, "+80");
  EXPECT_FLOAT_EQ(vengine::Time::timeScale(), 0.0f) << "all of it while the game is frozen";

  // The settlement's own button is a second, independent route: another video, another credit.
  ASSERT_TRUE(FramesUntil([&] { return GameEntry::Ad->IsShowRewardVideo(GameEntry::Ad->GetRewardAdId(0)); }));
  Tap(settle->DoubleButton()->sceneObject());
  EXPECT_FALSE(settle->DoubleButton()->sceneObject().activeSelf()) << "hidden while its video plays";
  WatchTheAd(SimulatedMediationSdk::AdKind::Rewarded);
  EXPECT_EQ(Gold(), before + 80);
  ASSERT_TRUE(FramesUntil([&] { return settle->GoldText()->text == "+120"; }, 120));
  EXPECT_EQ(GameEntry::Setting->GetInt("currency_1", -1), before + 80) << "the doubled gold is stored at once";

  // The lifecycle reached the events file, and each watched video one revenue record.
  EXPECT_EQ(Count("gt_ad_showreward"), 2);
  EXPECT_EQ(Count("gt_ad_showCompletedreward"), 2);
  EXPECT_EQ(Count("gt_ad_closereward"), 2);
  const auto revenue = Lines("analytics_singular.jsonl");
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(revenue[0]["platform"], "tradplusad");
  EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), 12.5 / 1000.0);
}

TEST_F(RewardedFlowTest, TheGaragesFreeUpgradeRaisesThePartForAVideoAndNoGold) {
  Launch(true, [](vengine::SecureKeyValueStore& store) {
    store.SetInt("guide_UpgradeGuide", 1);
    store.SetInt("vehicle_ad_upgrade_ran", 1);  // the part on offer: the second slot
  });
  MainView* view = View();
  VehiclePartItem* slot = view->PartItems()[1];
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->PartInfo().IsFreeUpgraded);
  EXPECT_TRUE(slot->FreeBadgeShown());
  const VehiclePartInfo before = slot->PartInfo();
  const int gold = Gold();

  Tap(slot->SlotButton()->sceneObject());
  auto* popup = Popup<VehiclePartUpgradePopup>("VehiclePartUpgradePopup");
  ASSERT_NE(popup, nullptr) << "a free upgrade on offer opens the popup instead of buying";
  ASSERT_TRUE(popup->FreeUpgradeButton()->sceneObject().activeSelf());
  Tap(popup->FreeUpgradeButton()->sceneObject());
  WatchTheAd(SimulatedMediationSdk::AdKind::Rewarded);
  Frames(40);

  EXPECT_EQ(slot->PartInfo().Level, before.Level + 1);
  EXPECT_EQ(Gold(), gold) << "the video paid for it";
  EXPECT_FALSE(slot->PartInfo().IsFreeUpgraded);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "VehiclePartUpgradePopup"));
  EXPECT_EQ(GameEntry::Setting->GetInt("vehicle_part_level_" + std::to_string(before.VehicleId) + "_" + std::to_string(before.Id), 0),
            before.Level + 1);
  EXPECT_FALSE(GameEntry::Setting->HasSetting("vehicle_ad_upgrade_ran")) << "the next offer draws a new part";
  EXPECT_EQ(GameEntry::Setting->GetString("game_ad_reward_time_FreeUpgrade", ""), std::to_string(_clock.Now()));
  EXPECT_EQ(Count("gt_ad_showreward"), 1);
  EXPECT_EQ(Count("UpgradeCar"), 1);
}

TEST_F(RewardedFlowTest, TheFreeUpgradeOffersGoldButtonChargesGoldAndLeavesTheOfferStanding) {
  Launch(true, [](vengine::SecureKeyValueStore& store) {
    store.SetInt("guide_UpgradeGuide", 1);
    store.SetInt("vehicle_ad_upgrade_ran", 1);  // the part on offer: the second slot
    store.SetInt("currency_1", 100000);
  });
  MainView* view = View();
  VehiclePartItem* slot = view->PartItems()[1];
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->PartInfo().IsFreeUpgraded);
  const VehiclePartInfo before = slot->PartInfo();
  const int gold = Gold();
  ASSERT_GE(gold, before.UpgradeGold);
  const std::string stamp = GameEntry::Setting->GetString("game_ad_reward_time_FreeUpgrade", "");
  // A finger on the slot, then on the popup's gold button, through SDL's queue.
  auto tap = [&](vengine::SceneObject& o) {
    ASSERT_TRUE(vengine::SyntheticInput::PushClick(o.GetComponent<vengine::RectTransform>()->ScreenRect().center()));
    Frames(3);
  };
  tap(slot->SlotButton()->sceneObject());
  auto* popup = Popup<VehiclePartUpgradePopup>("VehiclePartUpgradePopup");
  ASSERT_NE(popup, nullptr);
  Frames(30);
  tap(popup->UpgradeButton()->sceneObject());
  Frames(10);

  EXPECT_EQ(slot->PartInfo().Level, before.Level + 1);
  EXPECT_EQ(Gold(), gold - before.UpgradeGold) << "the gold button charges the price";
  EXPECT_FALSE(_sdk->CurrentPresentation().has_value()) << "no video";
  EXPECT_TRUE(slot->PartInfo().IsFreeUpgraded) << "the free offer still stands";
  EXPECT_TRUE(GameEntry::Setting->HasSetting("vehicle_ad_upgrade_ran"));
  EXPECT_EQ(GameEntry::Setting->GetString("game_ad_reward_time_FreeUpgrade", ""), stamp) << "no video was watched";
}

TEST_F(RewardedFlowTest, TheTractorIsUnlockedByAWatchedVideo) {
  Launch(true);
  MainView* view = View();
  int index = -1;
  for (std::size_t i = 0; i < view->Items().size(); ++i) {
    if (view->Items()[i]->GetVehicleInfo()->Id == TractorId) index = static_cast<int>(i);
  }
  ASSERT_GE(index, 0);
  VehicleItem* tractor = view->Items()[static_cast<std::size_t>(index)];
  ASSERT_FALSE(tractor->IsUnlock());
  view->Carousel()->GoToPanel(index, true);
  Frames(5);
  const int gold = Gold();

  Tap(view->StartButton()->sceneObject());
  auto* popup = Popup<VehicleUnlockPopup>("VehicleUnlockPopup");
  ASSERT_NE(popup, nullptr) << "a locked vehicle is offered instead of started";
  EXPECT_TRUE(popup->AdButton()->sceneObject().activeSelf());
  EXPECT_FALSE(popup->GoldButton()->sceneObject().activeSelf());
  Tap(popup->AdButton()->sceneObject());
  EXPECT_FALSE(tractor->IsUnlock()) << "nothing before the reward";
  WatchTheAd(SimulatedMediationSdk::AdKind::Rewarded);
  Frames(40);

  EXPECT_TRUE(tractor->IsUnlock());
  EXPECT_TRUE(GameEntry::Vehicle->GetVehicle(TractorId)->IsUnlock);
  EXPECT_FALSE(tractor->LockState()->activeSelf());
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "VehicleUnlockPopup"));
  EXPECT_EQ(Gold(), gold);
  const std::string owned = GameEntry::Setting->GetString("vehicle_unlock_list", "");
  EXPECT_NE(owned.find(std::to_string(TractorId)), std::string::npos) << owned;

  // And it drives.
  Tap(view->StartButton()->sceneObject());
  ASSERT_TRUE(FramesUntil([&] { return Run() && Run()->State() == GameState::Started; }, 900));
  EXPECT_EQ(GameEntry::Vehicle->GetSelectedVehicle()->Id, TractorId);
}

TEST_F(RewardedFlowTest, InterstitialsFollowThePacingFromTheSecondRunOn) {
  Launch(false);
  // Run 1, a minute after start-up: the pacing would allow one, the play count is still below 2.
  _clock.Advance(61);
  ASSERT_NE(EndRunAndSettle(), nullptr);
  EXPECT_FALSE(LeaveSettlement());

  // Run 2: the first interstitial shows and is watched; the menu follows.
  NextRun();
  ASSERT_NE(EndRunAndSettle(), nullptr);
  ASSERT_TRUE(LeaveSettlement());
  WatchTheAd(SimulatedMediationSdk::AdKind::Interstitial);
  EXPECT_EQ(Count("gt_ad_showCompletedfullScreen"), 1);
  EXPECT_EQ(Count("gt_ad_closefullScreen"), 1);

  // Run 3, 30 s later: too early for the next one.
  NextRun();
  _clock.Advance(30);
  ASSERT_NE(EndRunAndSettle(), nullptr);
  EXPECT_FALSE(LeaveSettlement());

  // Run 4, past the 60 s: a rewarded video taken at the settlement restarts the clock, so none.
  NextRun();
  _clock.Advance(31);
  GameEntry::Currency->Add(CurrencyType::Gold, 25, true, 1);  // a coin: there is something to double
  Frames(2);
  ASSERT_NE(EndRunAndSettle(), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Popup<SettleMultipleRewardPopup>(SettleMultipleRewardPopup::FormName); }, 120))
      << "the bonus is offered again a minute after it was declined";
  Tap(Popup<SettleMultipleRewardPopup>(SettleMultipleRewardPopup::FormName)->WatchButton()->sceneObject());
  WatchTheAd(SimulatedMediationSdk::AdKind::Rewarded);
  _clock.Advance(10);
  EXPECT_FALSE(LeaveSettlement());

  // Run 5, a minute after the reward: the next interstitial.
  NextRun();
  _clock.Advance(60);
  ASSERT_NE(EndRunAndSettle(), nullptr);
  ASSERT_TRUE(LeaveSettlement());
  WatchTheAd(SimulatedMediationSdk::AdKind::Interstitial);
  EXPECT_EQ(Count("gt_ad_showCompletedfullScreen"), 2);
  EXPECT_EQ(Lines("analytics_singular.jsonl").size(), 3u) << "one revenue record per watched ad";
}
