// A player's first sessions through the real program: every touch is a press and a release
// pushed into SDL's queue at the control's place on the screen, so it only lands if nothing else
// lies over the control there.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Time.h"
#include "engine/framework/UIComponent.h"
#include "engine/input/SyntheticInput.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Toggle.h"
#include "game/data/GameComponent.h"
#include "game/data/GuideComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/run/GameController.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/game/GameView.h"
#include "game/ui/popups/GameExitConfirmPopup.h"
#include "game/ui/popups/GamePausedPopup.h"
#include "game/ui/popups/MapItem.h"
#include "game/ui/popups/MapPopup.h"
#include "game/ui/popups/MapUnlockPopup.h"
#include "game/ui/popups/QuestionnairePopup.h"
#include "game/ui/popups/VehicleUnlockPopup.h"
#include "game/vehicle/VehicleEntity.h"

using namespace Velmora;

namespace {

// Plays whole flows of the menu and the run: the first upgrade, buying a map, buying a vehicle,
// the questionnaire, and pausing, restarting and leaving a run. A test clicks a control, lets some
// frames pass so the program can react, then looks the popup or run up again and compares gold,
// unlock state and recorded events with values read before the click. The helpers read the live
// program through GameEntry on each call and keep nothing themselves. A run test has to wait for
// both the Started state and the game view before it touches the HUD.
class PlayerJourneyTest : public Velmora::testing::MenuFixture {
 protected:
  std::string DirectoryPrefix() const override { return "velmora-journey-"; }

  // The cast gives null when the popup found is not a T, so callers assert on the result before
  // using it.
  template <typename T>
  T* Popup(const char* name) {
    return dynamic_cast<T*>(UIExtension::GetPopup(*GameEntry::UI, name));
  }
  int Gold() const { return GameEntry::Currency->Get(CurrencyType::Gold); }
  // Counts exact name matches in the fixture's recorded events and ignores their parameters, so
  // expecting 1 catches a report sent twice as well as one not sent.
  int Count(const std::string& id) const {
    int n = 0;
    for (const auto& [name, params] : _events) n += name == id ? 1 : 0;
    return n;
  }
  // Null while there is no game component. Asking again on each call matters after a restart, when
  // a controller kept from before may no longer be the current one.
  GameController* Run() { return GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr; }
  // Null until the form is open and its logic is a GameView, which is why the run tests wait on it
  // together with the run's state.
  GameView* InGameView() {
    vengine::UIForm* form = UIExtension::GetUIForm(*GameEntry::UI, GameView::FormName);
    return form ? dynamic_cast<GameView*>(form->Logic()) : nullptr;
  }
  /// A key pressed and released on the keyboard.
  void Key(SDL_Keycode key) {
    vengine::SyntheticInput::PushKeyTap(key);
    Frames(5);
  }
  /// Frames until `done`, at most `limit`.
  template <typename F>
  bool FramesUntil(F done, int limit = 900) {
    // The condition is tested before each frame, so one that already holds costs no frame. At 60
    // frames to the second the default 900 is 15 seconds.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      _app->Frame();
    }
    // The last frame may be the one that fulfils the condition, and the loop has not looked since.
    // With a limit of 2 the order is check, frame, check, frame, and then this check.
    return done();
  }
};

TEST_F(PlayerJourneyTest, TheFirstUpgradeIsFreeUnderTheTutorialCircleThenTheStartButtonPulses) {
  MainView* view = View();
  VehiclePartItem* first = view->PartItems()[0];
  EXPECT_EQ(Count("Car_Switch"), 0) << "the centring that comes with opening the menu is not a switch";
  EXPECT_TRUE(first->GuideCircleShown());
  EXPECT_EQ(first->PartInfo().UpgradeGold, 0);
  EXPECT_FALSE(view->StartCircleShown());
  // Gold and level are read before the click, because the free upgrade shows as an unchanged
  // balance together with a level one higher.
  const int gold = Gold();
  const int level = first->PartInfo().Level;

  Click(first->SlotButton()->sceneObject(), 5);

  EXPECT_EQ(Gold(), gold) << "free";
  EXPECT_EQ(first->PartInfo().Level, level + 1);
  EXPECT_EQ(Count("UpgradeCar"), 1);
  EXPECT_TRUE(GameEntry::Guide->IsCompleted(GuidePart::UpgradeGuide));
  EXPECT_FALSE(first->GuideCircleShown());
  EXPECT_GT(first->PartInfo().UpgradeGold, 0) << "the next level has its price";
  EXPECT_TRUE(view->StartCircleShown());

  // The start button, pulsing now, starts the run and is not pointed at again.
  Click(view->StartButton()->sceneObject(), 2);
  // Looks for the presence of the key, whatever value is stored under it.
  EXPECT_TRUE(GameEntry::Setting->HasSetting(MainView::FirstClickStart));
}

// The same OK button is clicked twice: on the locked map it opens the purchase, and once the map
// is bought it selects it and closes the list.
TEST_F(PlayerJourneyTest, ALockedMapIsBoughtFromTheMapListAndSelected) {
  MainView* view = View();
  GameEntry::Currency->Add(CurrencyType::Gold, 20000);
  Frames(2);
  Click(view->MapButton()->sceneObject(), 30);
  auto* maps = Popup<MapPopup>("Map/MapPopup");
  ASSERT_NE(maps, nullptr);
  MapItem* desert = nullptr;
  // The map is found by its id, so the test does not depend on the order of the list.
  for (MapItem* item : maps->Items()) {
    if (item->Id() == 2) desert = item;
  }
  ASSERT_NE(desert, nullptr);
  EXPECT_TRUE(desert->LockShown());
  // Taken before the purchase, like the balance below, so the exact amount deducted can be
  // checked.
  const int price = desert->MapData()->UnlockGold;
  const int gold = Gold();

  // Toggling an item marks it in the list, locked or not. The purchase question comes with the OK
  // button.
  Click(desert->GetToggle()->sceneObject(), 3);
  EXPECT_EQ(maps->SelectedItem(), desert);
  Click(maps->OkButton()->sceneObject(), 30);
  auto* unlock = Popup<MapUnlockPopup>("Map/MapUnlockPopup");
  ASSERT_NE(unlock, nullptr) << "a locked map asks to be bought first";
  Click(unlock->UnlockButton()->sceneObject(), 30);

  EXPECT_EQ(Gold(), gold - price);
  EXPECT_TRUE(desert->MapData()->IsUnlock);
  EXPECT_FALSE(desert->LockShown());
  EXPECT_EQ(Count("Map_BuySuccess"), 1);
  // Bought: the same button now takes it.
  ASSERT_TRUE(UIExtension::HasPopup(*GameEntry::UI, "Map/MapPopup"));
  Click(maps->OkButton()->sceneObject(), 30);
  EXPECT_EQ(GameEntry::Map->GetSelectedMapInfo()->Id, 2);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "Map/MapPopup"));
}

TEST_F(PlayerJourneyTest, ABoughtVehicleBecomesTheSelectedOne) {
  MainView* view = View();
  GameEntry::Currency->Add(CurrencyType::Gold, 30000);
  Frames(2);
  // The arrows step through the garage to the first vehicle for gold.
  VehicleItem* target = nullptr;
  // Bounded, so a garage without a matching vehicle ends in the assertion below instead of looping
  // on.
  for (int step = 0; step < 8 && !target; ++step) {
    VehicleItem* centred = view->Items()[static_cast<std::size_t>(view->Carousel()->centeredIndex())];
    // The target has to be both locked and sold for gold, since the test goes on to use the
    // offer's gold button.
    if (!centred->IsUnlock() && centred->GetVehicleInfo()->UnlockType == 1) {
      target = centred;
      break;
    }
    // A second's worth of frames lets the carousel come to rest before centeredIndex is read
    // again.
    Click(*view->Carousel()->nextArrow.get(), 60);
  }
  ASSERT_NE(target, nullptr);
  EXPECT_GE(Count("Car_Switch"), 1) << "moving through the garage is reported";
  const int id = target->GetVehicleInfo()->Id;
  const int price = target->GetVehicleInfo()->UnlockGold;
  const int gold = Gold();

  // The gold goes elsewhere while the offer is open: the tap buys nothing and reports no purchase.
  Click(view->StartButton()->sceneObject(), 30);
  auto* offer = Popup<VehicleUnlockPopup>(VehicleUnlockPopup::FormName);
  ASSERT_NE(offer, nullptr) << "start on a locked vehicle offers it";
  // Spends the whole balance behind the open offer, so the click that follows meets a price the
  // player can no longer pay.
  ASSERT_TRUE(GameEntry::Currency->Sub(CurrencyType::Gold, gold, 1));
  Click(offer->GoldButton()->sceneObject(), 30);
  EXPECT_FALSE(GameEntry::Vehicle->GetVehicle(id)->IsUnlock);
  // Still zero: the refused purchase has not driven the balance below it.
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Count("Car_BuySuccess"), 0);

  GameEntry::Currency->Add(CurrencyType::Gold, gold);
  Frames(2);
  // The refused tap may leave the offer open or close it. Both are accepted here, and the offer is
  // looked up again below rather than used through the earlier pointer.
  if (!Popup<VehicleUnlockPopup>(VehicleUnlockPopup::FormName)) Click(view->StartButton()->sceneObject(), 30);
  offer = Popup<VehicleUnlockPopup>(VehicleUnlockPopup::FormName);
  ASSERT_NE(offer, nullptr);
  Click(offer->GoldButton()->sceneObject(), 30);

  // The balance was put back to its earlier amount, so exactly one price is missing now.
  EXPECT_EQ(Gold(), gold - price);
  EXPECT_TRUE(GameEntry::Vehicle->GetVehicle(id)->IsUnlock);
  EXPECT_EQ(GameEntry::Vehicle->GetSelectedVehicle()->Id, id);
  EXPECT_EQ(Count("Car_BuySuccess"), 1);
}

// Claiming needs both questions answered, so the button is checked after none, one and two
// answers.
TEST_F(PlayerJourneyTest, TheQuestionnairePaysOnceAndItsButtonGoesForGood) {
  MainView* view = View();
  ASSERT_TRUE(view->QuestionnaireButton()->activeInHierarchy());
  Click(*view->QuestionnaireButton(), 30);
  auto* form = Popup<QuestionnairePopup>(QuestionnairePopup::FormName);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->ClaimButton()->IsInteractable()) << "nothing answered yet";
  Click(form->Question1Options()[1]->sceneObject(), 3);
  EXPECT_FALSE(form->ClaimButton()->IsInteractable()) << "one of two questions answered";
  Click(form->Question2Options()[0]->sceneObject(), 3);
  EXPECT_TRUE(form->ClaimButton()->IsInteractable());
  const int gold = Gold();

  // Just one frame passes here, so the second tap comes while the first claim may still be closing
  // the popup. The click's position is kept because the button may be gone by then.
  const vengine::Vector2 claim = Click(form->ClaimButton()->sceneObject(), 1);
  ClickAt(claim, 30);  // a second tap where the claim button was pays nothing

  // A claim counted twice would show as 20000 more.
  EXPECT_EQ(Gold(), gold + 10000);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, QuestionnairePopup::FormName));
  EXPECT_FALSE(view->QuestionnaireButton()->activeInHierarchy());
  EXPECT_EQ(Count("Question1_Answer"), 1);
  // The button is hidden now, so the opening is asked for directly: the refusal must hold without
  // the button's help.
  view->OpenQuestionnaire();
  Frames(30);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, QuestionnairePopup::FormName)) << "answered for good";
}

TEST_F(PlayerJourneyTest, ARunIsPausedResumedRestartedAndLeft) {
  Click(View()->StartButton()->sceneObject(), 2);
  // The run and the HUD need not appear in the same frame, so the wait covers both before either
  // is used.
  ASSERT_TRUE(FramesUntil([&] { return Run() && Run()->State() == GameState::Started && InGameView(); }));
  // Two seconds of play put the run's clock well above zero, which gives the restart check further
  // down something to fall below.
  Frames(120);
  GameView* hud = InGameView();
  ASSERT_NE(hud, nullptr);

  // Esc on the keyboard pauses, and Esc again resumes.
  Key(SDLK_ESCAPE);
  ASSERT_NE(Popup<GamePausedPopup>(GamePausedPopup::FormName), nullptr);
  // An exact comparison works here, since 0 and 1 have exact float values.
  EXPECT_EQ(vengine::Time::timeScale(), 0.0f);
  Key(SDLK_ESCAPE);
  Frames(5);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, GamePausedPopup::FormName));
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
  // Looking away (the window loses the focus) pauses it the same way.
  _app->platform().events().Fire(vengine::AppEvent::FocusLost);
  Frames(5);
  ASSERT_NE(Popup<GamePausedPopup>(GamePausedPopup::FormName), nullptr);
  Key(SDLK_ESCAPE);
  Frames(5);
  ASSERT_FALSE(UIExtension::HasPopup(*GameEntry::UI, GamePausedPopup::FormName));

  Click(hud->PauseButton()->sceneObject(), 10);
  auto* paused = Popup<GamePausedPopup>(GamePausedPopup::FormName);
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(vengine::Time::timeScale(), 0.0f);
  const float frozenAt = Run()->GameTime();
  // The app still runs its frames under the pause. It is the run's own clock that must stand
  // still.
  Frames(30);
  EXPECT_EQ(Run()->GameTime(), frozenAt) << "nothing moves under the pause";
  Click(paused->ResumeButton()->sceneObject(), 10);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, GamePausedPopup::FormName));
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
  Frames(30);
  EXPECT_GT(Run()->GameTime(), frozenAt);

  // Restart: the same procedure, a fresh run (the pause popup's restart asks no confirmation).
  Click(hud->PauseButton()->sceneObject(), 10);
  paused = Popup<GamePausedPopup>(GamePausedPopup::FormName);
  ASSERT_NE(paused, nullptr);
  Click(paused->RestartButton()->sceneObject(), 10);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, GamePausedPopup::FormName));
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
  EXPECT_EQ(dynamic_cast<ProcedureGame*>(GameEntry::Procedure->CurrentProcedure()) != nullptr, true);
  ASSERT_TRUE(FramesUntil([&] { return Run() && Run()->State() == GameState::Started; }));
  // A run that had merely resumed would be at or past frozenAt. A lower time shows the clock began
  // again.
  EXPECT_LT(Run()->GameTime(), frozenAt);

  // Leave, confirmed: back in the menu.
  hud = InGameView();
  ASSERT_NE(hud, nullptr);
  Click(hud->PauseButton()->sceneObject(), 10);
  paused = Popup<GamePausedPopup>(GamePausedPopup::FormName);
  ASSERT_NE(paused, nullptr);
  Click(paused->ExitButton()->sceneObject(), 10);
  auto* leave = Popup<GameExitConfirmPopup>(GameExitConfirmPopup::FormName);
  ASSERT_NE(leave, nullptr);
  Click(leave->AcceptButton()->sceneObject(), 10);
  // The menu view exists again once the way back has finished, which takes an unknown number of
  // frames, hence the wait.
  EXPECT_TRUE(FramesUntil([&] { return View() != nullptr; }));
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
}

TEST_F(PlayerJourneyTest, SecondsBehindThePausePopupLeaveTheRunWhereItWasAndItGoesOnAfter) {
  Click(View()->StartButton()->sceneObject(), 2);
  ASSERT_TRUE(FramesUntil([&] { return Run() && Run()->State() == GameState::Started && InGameView(); }));
  // The player holds the gas and pauses with it still held.
  VehicleEntity* vehicle = Run()->Vehicle();
  ASSERT_NE(vehicle, nullptr);
  // The values that must stand still under the pause, taken together so that two snapshots compare
  // the same moment.
  struct Snapshot {
    float fuel, time, distance, x;
  };
  auto take = [&] {
    return Snapshot{vehicle->FuelAmount(), Run()->GameTime(), Run()->DrivenDistance(), vehicle->transform().position().x};
  };
  // Pushes the press alone. The release follows near the end, so the key stays down through the
  // pause and the resume.
  ASSERT_TRUE(vengine::SyntheticInput::PushKey(SDLK_RIGHT, true));
  const Snapshot start = take();
  Frames(60);
  const Snapshot driving = take();
  ASSERT_GT(driving.distance, 0.0f) << "the run is under way";

  Key(SDLK_ESCAPE);
  ASSERT_NE(Popup<GamePausedPopup>(GamePausedPopup::FormName), nullptr);
  // Taken after Key has run its five frames, so the pause is already in force and the comparison
  // below can be exact.
  const Snapshot paused = take();
  Frames(5 * 60);  // five seconds on the app's clock
  ASSERT_NE(Popup<GamePausedPopup>(GamePausedPopup::FormName), nullptr);
  const Snapshot after = take();
  EXPECT_EQ(after.fuel, paused.fuel);
  EXPECT_EQ(after.time, paused.time);
  EXPECT_EQ(after.distance, paused.distance);
  EXPECT_EQ(after.x, paused.x);

  Key(SDLK_ESCAPE);
  ASSERT_FALSE(UIExtension::HasPopup(*GameEntry::UI, GamePausedPopup::FormName));
  // Taken after the frames spent on resuming, so the second measured next holds driving alone.
  const Snapshot back = take();
  Frames(60);
  const Snapshot resumed = take();
  vengine::SyntheticInput::PushKey(SDLK_RIGHT, false);
  ASSERT_EQ(Run()->State(), GameState::Started);
  EXPECT_LT(resumed.fuel, back.fuel) << "fuel drains again";
  // One frame of slack, about 0.017 s: anything from roughly 0.983 to 1.017 passes.
  EXPECT_NEAR(resumed.time - back.time, 1.0f, 1.0f / 60.0f) << "the run's clock goes on";
  EXPECT_GT(resumed.distance, back.distance) << "the held gas drives on";
  // A second of driving drains as much fuel after the pause as before it.
  const float drainBefore = start.fuel - driving.fuel;
  // A tenth either way: if the first second drained 2.0, the second may drain 1.8 to 2.2. A larger
  // drain would mean that paused time was charged afterwards.
  EXPECT_NEAR(back.fuel - resumed.fuel, drainBefore, 0.1f * drainBefore);
}
}  // namespace
