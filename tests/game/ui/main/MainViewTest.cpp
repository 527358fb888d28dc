// The garage through the real program: a headless launch reaching the menu, clicks pushed into
// SDL's queue at the controls' screen positions.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/BaseAnalysisManager.h"
#include "engine/ui/ScrollSnap.h"
#include "game/app/AppComponent.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/main/MainView.h"
#include "game/ui/main/VehicleItem.h"
#include "game/ui/main/VehiclePartItem.h"
#include "game/ui/popups/TipsPopup.h"

#include "game/data/GuideComponent.h"
#include "game/ui/MenuFixture.h"
#include "support/ScratchDir.h"

using namespace Velmora;

namespace {

using Velmora::testing::RecordingBackend;

// Checks the garage's upgrade slots when affordable, too dear, run below their bought level and at
// the maximum, and then the start button on a locked vehicle. The tests set the wallet first, let
// a frame or more pass so the slots redraw, tap, and read the result from the part's data, the
// wallet and the popups. The picture run at the end launches its own app once per language instead
// of using the fixture, and saves a screenshot at each stop.
class MainViewTest : public Velmora::testing::MenuFixture {
 protected:
  std::string DirectoryPrefix() const override { return "velmora-menu-"; }
};

// Indexes the part items directly, so partIndex must lie within their range.
VehiclePartItem* SlotOf(MainView& view, int partIndex) { return view.PartItems()[static_cast<std::size_t>(partIndex)]; }

TEST_F(MainViewTest, TappingAnAffordableSlotBuysTheLevelShowsItAndReportsIt) {
  MainView* view = View();
  VehiclePartItem* slot = SlotOf(*view, 1);
  // A copy, so it keeps the old level and price after the slot's own data has moved on.
  const VehiclePartInfo before = slot->PartInfo();
  const int price = before.UpgradeGold;
  // A free upgrade would make the payment check below pass without proving anything.
  ASSERT_GT(price, 0);
  GameEntry::Currency->Add(CurrencyType::Gold, price * 2);
  Frames(2);
  // Read after the top-up, because the player may have had gold to begin with.
  const int gold = GameEntry::Currency->Get(CurrencyType::Gold);
  EXPECT_EQ(slot->BackgroundIndex(), 0) << "affordable: the normal background";

  Click(slot->SlotButton()->sceneObject());

  EXPECT_EQ(GameEntry::Currency->Get(CurrencyType::Gold), gold - price);
  EXPECT_EQ(slot->PartInfo().Level, before.Level + 1);
  // From level 1, for example, the text must read "Lv. 2".
  EXPECT_EQ(slot->LevelText(), "Lv. " + std::to_string(before.Level + 1));
  // The price now shown belongs to the next level, not to the one just bought.
  EXPECT_EQ(slot->PriceText(), std::to_string(slot->PartInfo().UpgradeGold));
  const EventParams* upgrade = Sent("UpgradeCar");
  ASSERT_NE(upgrade, nullptr);
  // Event parameters are strings, so the ids are converted before comparing.
  EXPECT_EQ(upgrade->at("CarId"), std::to_string(before.VehicleId));
  EXPECT_EQ(upgrade->at("CustomPara"), std::to_string(before.Id));
}

TEST_F(MainViewTest, SlotsGreyWithoutGoldAndStillRefuseQuietly) {
  MainView* view = View();
  VehiclePartItem* slot = SlotOf(*view, 1);
  const int gold = GameEntry::Currency->Get(CurrencyType::Gold);
  // Takes the exact balance away, leaving zero, so any price above zero is out of reach.
  GameEntry::Currency->Sub(CurrencyType::Gold, gold);
  Frames(1);
  EXPECT_EQ(slot->BackgroundIndex(), 1);
  EXPECT_FLOAT_EQ(slot->PriceColor().r, VehiclePartItem::gray.r);
  // The price, free and max badges stand for different states, and a slot that is merely too dear
  // shows just the price.
  EXPECT_TRUE(slot->PriceBadgeShown());
  EXPECT_FALSE(slot->FreeBadgeShown());
  EXPECT_FALSE(slot->MaxBadgeShown());
  const int level = slot->PartInfo().Level;
  Tap(slot->SlotButton()->sceneObject());
  EXPECT_EQ(slot->PartInfo().Level, level);
  // The refusal is silent: the level stays and no toast opens, unlike a tap at maximum level.
  EXPECT_FALSE(GameEntry::UI && UIExtension::HasPopup(*GameEntry::UI, "TipsPopup"));
  // Earning gold un-greys it within the event delivery.
  GameEntry::Currency->Add(CurrencyType::Gold, slot->PartInfo().UpgradeGold);
  Frames(1);
  // The balance is now exactly the price, so this also covers the boundary: having just enough
  // counts as affordable.
  EXPECT_EQ(slot->BackgroundIndex(), 0);
}

// Level is what was bought and UsedLevel is what the part runs at. Moving the used level down and
// back up must cost nothing and leave the bought level alone.
TEST_F(MainViewTest, UsedLevelClimbsBackForFreeBeforeAnotherLevelIsBought) {
  MainView* view = View();
  VehiclePartItem* slot = SlotOf(*view, 1);
  GameEntry::Currency->Add(CurrencyType::Gold, 1000000);
  Frames(1);
  // Called directly, since buying is just the setup here and the taps under test come later.
  slot->LevelUpgrade();
  const int level = slot->PartInfo().Level;
  // At least two, so there is a lower level to step down to.
  ASSERT_GE(level, 2);
  Frames(2);
  ASSERT_TRUE(slot->LevelDownButton()->sceneObject().activeInHierarchy());
  EXPECT_FALSE(slot->LevelUpButton()->sceneObject().activeInHierarchy());
  EXPECT_FALSE(slot->OwnedBadge()->activeInHierarchy());
  Tap(slot->LevelDownButton()->sceneObject());
  // With level 2 bought, the part now runs at 1 while the card still says "Owned: Lv. 2".
  EXPECT_EQ(slot->PartInfo().UsedLevel, level - 1);
  EXPECT_FALSE(slot->PriceBadgeShown()) << "no price while the part runs below its bought level";
  // The card tells the higher level is still owned, and offers the way back up.
  ASSERT_TRUE(slot->OwnedBadge()->activeInHierarchy());
  auto* owned = slot->OwnedBadge()->GetComponentInChildren<vengine::Text>();
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->text, "Owned: Lv. " + std::to_string(level));
  ASSERT_TRUE(slot->LevelUpButton()->sceneObject().activeInHierarchy());
  // Read once before both ways back up, so the final comparison covers the up button and the slot
  // tap together.
  const int gold = GameEntry::Currency->Get(CurrencyType::Gold);
  Tap(slot->LevelUpButton()->sceneObject());
  EXPECT_EQ(slot->PartInfo().UsedLevel, level);
  EXPECT_FALSE(slot->OwnedBadge()->activeInHierarchy());
  Tap(slot->LevelDownButton()->sceneObject());
  // The second way up: a tap on the slot itself first restores the used level. The bought level
  // and the gold stay as they were, even though there is plenty to spend.
  Tap(slot->SlotButton()->sceneObject());
  EXPECT_EQ(slot->PartInfo().UsedLevel, level);
  EXPECT_EQ(slot->PartInfo().Level, level);
  EXPECT_EQ(GameEntry::Currency->Get(CurrencyType::Gold), gold);
}

TEST_F(MainViewTest, MaxLevelShowsTheBadgeAndTheTip) {
  MainView* view = View();
  VehiclePartItem* slot = SlotOf(*view, 1);
  GameEntry::Currency->Add(CurrencyType::Gold, 100000000);
  Frames(1);
  // The cap of 40 keeps a refused upgrade from looping forever. The assertion below then reports
  // that the maximum was not reached.
  for (int i = 0; i < 40 && slot->PartInfo().Level < slot->PartInfo().MaxLevel; ++i) slot->LevelUpgrade();
  ASSERT_EQ(slot->PartInfo().Level, slot->PartInfo().MaxLevel);
  EXPECT_TRUE(slot->MaxBadgeShown());
  EXPECT_FALSE(slot->PriceBadgeShown());
  // The same background as an unaffordable slot, although the gold would suffice: at the maximum
  // there is nothing left to buy.
  EXPECT_EQ(slot->BackgroundIndex(), 1);
  Tap(slot->SlotButton()->sceneObject());
  Frames(2);
  auto* tips = dynamic_cast<TipsPopup*>(UIExtension::GetPopup(*GameEntry::UI, "TipsPopup"));
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->Message(), "This part is at its maximum level.");
}

TEST_F(MainViewTest, StartOnALockedVehicleOffersItInsteadOfStarting) {
  MainView* view = View();
  // Stays -1 if every vehicle is unlocked, which the assertion below catches before the value is
  // used as a panel index.
  int locked = -1;
  for (std::size_t i = 0; i < view->Items().size(); ++i) {
    if (!view->Items()[i]->IsUnlock()) locked = static_cast<int>(i);
  }
  ASSERT_GE(locked, 0);
  // The start button acts on the centred vehicle, so the locked one has to be brought to the
  // middle first.
  view->Carousel()->GoToPanel(locked, true);
  Frames(5);
  Tap(view->StartButton()->sceneObject());
  Frames(3);
  EXPECT_TRUE(UIExtension::HasPopup(*GameEntry::UI, "VehicleUnlockPopup"));
  EXPECT_NE(View(), nullptr) << "still in the menu";
}

}  // namespace

namespace {

// Pictures of the menu for a look by eye (run with --gtest_also_run_disabled_tests; they go to
// $VELMORA_MENU_SHOTS or the temp folder): the garage with upgrades, the map list, the pause.
TEST(MenuPictures, DISABLED_GarageMapListAndPause) {
  // Null when the variable is not set, and then the pictures go to the scratch folder.
  const char* env = std::getenv("VELMORA_MENU_SHOTS");
  const vengine::test::ScratchDir scratch("velmora-menu-shots");
  const std::filesystem::path out = env ? env : scratch.Path();
  std::filesystem::create_directories(out);
  for (const char* lang : {"en", "zh"}) {
    // Each language gets its own data folder, so purchases made in the first pass do not show up
    // in the second.
    const vengine::test::ScratchDir data(std::string("velmora-shots-") + lang);
    const std::filesystem::path dir = data.Path();
    {
      // The settings are written before the launch so the app starts with them. The inner scope
      // destroys this store before the app opens the same folder.
      vengine::SecureKeyValueStore store(dir);
      store.SetInt("guide_GasGuide", 1);
      store.SetInt(MainView::FirstShowQuestionnaire, 1);
    }
    LaunchOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.language = lang;
    GameApp app(options);
    ASSERT_TRUE(app.Init());
    // Declared after the app, as is the UI system below, so both are destroyed before the world
    // and renderer they refer to.
    vengine::RenderSystem render(app.world(), app.platform().renderer());
    vengine::UISystem ui(app.world(), app.platform().renderer(), &render);
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) app.Frame();
    };
    const auto shot = [&](const std::string& name) {
      // One more frame first, so the picture shows the latest state. The language goes into the
      // file name, as in "main-en.png".
      frames(1);
      app.platform().Present();
      app.platform().SaveScreenshot((out / (name + "-" + lang + ".png")).string());
    };
    frames(200);
    shot("main");
    // A few upgrades bought and a vehicle to buy in view.
    GameEntry::Currency->Add(CurrencyType::Gold, 60000);
    auto* main = dynamic_cast<ProcedureMain*>(GameEntry::Procedure->CurrentProcedure());
    ASSERT_NE(main, nullptr);
    auto* view = dynamic_cast<MainView*>(main->MainView());
    ASSERT_NE(view, nullptr);
    // Three levels on the first part and one on each of the next two, so the picture shows slots
    // at different levels.
    for (int i = 0; i < 3; ++i) view->PartItems()[0]->LevelUpgrade();
    view->PartItems()[1]->LevelUpgrade();
    view->PartItems()[2]->LevelUpgrade();
    frames(40);
    shot("garage");
    UIExtension::OpenPopup(*GameEntry::UI, "Map/MapPopup");
    frames(40);
    shot("maps");
    // Each popup is closed before the next one opens, otherwise they would pile up in the later
    // pictures.
    UIExtension::ClosePopup(*GameEntry::UI, "Map/MapPopup");
    UIExtension::OpenPopup(*GameEntry::UI, "GamePausedPopup");
    frames(40);
    shot("pause");
    UIExtension::ClosePopup(*GameEntry::UI, "GamePausedPopup");
    UIExtension::OpenPopup(*GameEntry::UI, "SettingPopup");
    frames(40);
    shot("settings");
    UIExtension::ClosePopup(*GameEntry::UI, "SettingPopup");
    GameEntry::Guide->ShowGuide(&view->StartButton()->transform(), true, true, {});
    frames(20);
    shot("guide");
    // The guide is closed through CloseUI with the popup group named, where the popups above go
    // through ClosePopup.
    UIExtension::CloseUI(*GameEntry::UI, "Guide/GuidePopup", UIExtension::PopupGroup);
    frames(5);
    view->Carousel()->GoToPanel(2);
    // Gives the carousel a second to arrive before the picture is taken and the start is tried.
    frames(60);
    shot("locked");
    // With a locked vehicle in the middle this brings up the purchase offer instead of a run, and
    // the offer is what the last picture shows.
    view->StartGame();
    frames(40);
    shot("unlock");
  }
}

}  // namespace
