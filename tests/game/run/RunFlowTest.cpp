// A first-time player's run in the real program, headless: the end of a run, the record tip and
// a restart in place.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <functional>
#include <memory>

#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/ui/Animator.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/run/GameController.h"
#include "game/run/GameScore.h"
#include "game/run/GameTips.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "game/ui/framework/UIExtension.h"
#include "game/vehicle/VehicleEntity.h"
#include "RunFixture.h"
#include "game/world/CollectableItem.h"
#include "engine/core/World.h"

using namespace Velmora;

using RunFlowTest = Velmora::testing::RunFixture;

// Frames are fixed steps of 1/60 s, so frame numbers serve as the clock here. Settlement is due
// near frame 240 and the hiding near frame 180, and the tolerance of 0.1 s allows about six frames
// either way.
TEST_F(RunFlowTest, GameOverReachesSettlementAfterFourSecondsWithTheViewHiddenForTheLastOne) {
  int hiddenFrame = -1;
  // Fetched while the in-game view is surely up. Once "Exit" has been seen, the check in the loop
  // short-circuits on hiddenFrame and the pointer is not read again.
  vengine::Animator* anim = View() ? View()->animator() : nullptr;
  ASSERT_NE(anim, nullptr);
  Run()->EndRun();
  ASSERT_EQ(Run()->State(), GameState::GameOver);
  int settledFrame = -1;
  // Gives up after 400 frames, about 6.7 s. A frame number still at -1 means the event did not
  // happen, which the ASSERT_GT checks catch before the times are compared.
  for (int frame = 1; frame <= 400 && settledFrame < 0; ++frame) {
    _app->Frame();
    if (hiddenFrame < 0 && anim->GetBool("Exit")) hiddenFrame = frame;
    if (Procedure() == "ProcedureSettle") settledFrame = frame;
  }
  ASSERT_GT(settledFrame, 0);
  EXPECT_NEAR(settledFrame / 60.0, 4.0, 0.1) << "settlement about 4 s after the run ended";
  ASSERT_GT(hiddenFrame, 0);
  EXPECT_NEAR((settledFrame - hiddenFrame) / 60.0, 1.0, 0.1) << "the in-game view hides for the last second";
  // The time scale is global and stays at zero after this test's last frame. The fixture's
  // TearDown sets it back to 1 for the next test.
  EXPECT_FLOAT_EQ(vengine::Time::timeScale(), 0.0f) << "the settlement freezes the game";
}

TEST_F(RunFlowTest, DistanceNeverGoesBackAndTheFirstRunOnAMapShowsNoRecordTip) {
  VehicleEntity* vehicle = Run()->Vehicle();
  ASSERT_NE(vehicle, nullptr);
  // Carries the vehicle along the road without driving and lifts it by one unit. The three frames
  // let the run measure the new position.
  auto move = [&](float dx) {
    auto p = vehicle->transform().position();
    vehicle->transform().SetPosition({p.x + dx, p.y + 1.0f, p.z});
    Frames(3);
  };
  move(30.0f);
  const float driven = Run()->DrivenDistance();
  EXPECT_GT(driven, 30.0f);
  // The vehicle now stands about 10 units past its first position while the distance must still
  // read over 30, so DrivenDistance is the furthest point reached and not the current one.
  move(-20.0f);
  EXPECT_FLOAT_EQ(Run()->DrivenDistance(), driven) << "rolling back keeps the run's best";
  Frames(60);
  for (vengine::UIForm* form : GameEntry::UI->GetAllLoadedUIForms()) {
    if (auto* tip = dynamic_cast<GamePlayTipsPopup*>(form->Logic())) {
      EXPECT_NE(tip->TipsText(), GameTips::Text("UI/Game/NewRecordTips")) << "a map never driven before has no record";
    }
  }
  // No frame runs between the end and the check, so EndRun itself has to store the distance. The
  // stored value may exceed `driven`, because the vehicle was free to roll on during the 60 frames
  // above.
  Run()->EndRun();
  EXPECT_GE(GameEntry::Map->GetSelectedMapInfo()->MaxDistance, driven) << "the best distance is stored at the end";
}

TEST_F(RunFlowTest, RestartInPlaceResetsTheRunAndStoresTheBestDistance) {
  // Five seconds without a pedal pressed by the test. The assertion below needs some distance, or
  // the reset to zero would prove nothing.
  Frames(300);
  const float driven = Run()->DrivenDistance();
  ASSERT_GT(driven, 0.0f);
  const int plays = GameEntry::Game->PlayCount();
  // The checks up to the stored distance run before the next frame, so the reset and the storing
  // must both be complete when RestartGame returns.
  Run()->RestartGame();
  EXPECT_EQ(Run()->DrivenDistance(), 0.0f);
  EXPECT_EQ(Run()->GameTime(), 0.0f);
  EXPECT_EQ(Run()->GoldCollected(), 0);
  EXPECT_EQ(Run()->Score()->FlipTimes, 0);
  EXPECT_EQ(Run()->Score()->AirTimeCount, 0);
  EXPECT_GE(GameEntry::Map->GetSelectedMapInfo()->MaxDistance, driven) << "stored before the restart";
  // Waits at most 10 s for the landing. Running out of frames is not reported here but by the
  // state check that follows.
  for (int i = 0; i < 600 && Run()->State() != GameState::Started; ++i) _app->Frame();
  EXPECT_EQ(Run()->State(), GameState::Started) << "the vehicle is shown again and lands";
  EXPECT_EQ(Procedure(), "ProcedureGame") << "a restart stays in the run";
  EXPECT_EQ(GameEntry::Game->PlayCount(), plays + 1);
  EXPECT_LT(Run()->Vehicle()->transform().position().x, Run()->StartPoint().x + 30.0f) << "back at the start";
}

TEST_F(RunFlowTest, APickUpChangesOnlyItsOwnThing) {
  VehicleEntity* vehicle = Run()->Vehicle();
  ASSERT_NE(vehicle, nullptr);
  Frames(120);  // the tank is no longer full
  // What a pick-up could change. `gold` is the player's balance and `runGold` the run's own count,
  // and a coin has to raise both by the same amount.
  struct Snapshot {
    float fuel;
    int gold, gems, runGold;
  };
  auto take = [&] {
    return Snapshot{vehicle->FuelAmount(), GameEntry::Currency->Get(CurrencyType::Gold),
                    GameEntry::Currency->Get(CurrencyType::Gem), Run()->GoldCollected()};
  };
  // An item of a kind that the road holds.
  auto find = [&](CollectableItemType type) -> CollectableItem* {
    // Takes the first match in the world's own order, not the nearest one. The distance does not
    // matter, since `touch` brings the item to the vehicle.
    for (CollectableItem* item : _app->world().FindObjectsOfType<CollectableItem>()) {
      if (item->ItemType() == type) return item;
    }
    return nullptr;
  };
  // The item is set on the vehicle's body: the touch comes from Box2D in the next fixed steps.
  auto touch = [&](CollectableItem& item) {
    item.transform().SetPosition(vehicle->transform().position());
    Frames(3);
  };

  CollectableItem* can = find(CollectableItemType::Fuel);
  ASSERT_NE(can, nullptr) << "the first segments carry a fuel can";
  const Snapshot beforeCan = take();
  // Needed for the check after the touch: a tank already within 0.01 of full would pass it even if
  // the can did nothing.
  ASSERT_LT(beforeCan.fuel, 0.99f);
  touch(*can);
  const Snapshot afterCan = take();
  // The tolerance leaves room for fuel burnt in the three frames of the touch.
  EXPECT_NEAR(afterCan.fuel, 1.0f, 0.01f) << "a can fills the tank";
  EXPECT_EQ(afterCan.gold, beforeCan.gold);
  EXPECT_EQ(afterCan.gems, beforeCan.gems);
  EXPECT_EQ(afterCan.runGold, beforeCan.runGold);

  Frames(60);
  CollectableItem* coin = find(CollectableItemType::Gold);
  ASSERT_NE(coin, nullptr) << "the first segments carry coins";
  // Read before the touch, so the expected sum does not depend on what being collected does to the
  // item. A face of zero would let the gold checks pass without any payment.
  const int face = coin->ItemValue();
  ASSERT_GT(face, 0);
  const Snapshot beforeCoin = take();
  touch(*coin);
  const Snapshot afterCoin = take();
  EXPECT_EQ(afterCoin.gold, beforeCoin.gold + face);
  EXPECT_EQ(afterCoin.runGold, beforeCoin.runGold + face);
  EXPECT_EQ(afterCoin.gems, beforeCoin.gems);
  // Strictly less: the engine goes on burning fuel during the touch, so even an unchanged level
  // would mean that something was added.
  EXPECT_LT(afterCoin.fuel, beforeCoin.fuel) << "a coin puts no fuel in the tank";
}

// A new player's first move: hold the gas and nothing else. The stock Jeep gets past the first
// level on the Countryside (no backward flip on the first crests), and the tilt is explained on
// screen before the first jump; the next run does not repeat it.
TEST_F(RunFlowTest, HoldingOnlyTheGasReachesTheFirstLevelAndTheTiltIsTaughtOnce) {
  ASSERT_NE(View(), nullptr);
  const std::string tiltText = GameTips::Text("UI/Game/TiltTips");
  ASSERT_NE(tiltText, "UI/Game/TiltTips") << "the tip has a text";
  auto tiltShown = [&] {
    for (vengine::UIForm* form : GameEntry::UI->GetAllLoadedUIForms()) {
      if (auto* tip = dynamic_cast<GamePlayTipsPopup*>(form->Logic()); tip && tip->TipsText() == tiltText) return true;
    }
    return false;
  };
  // Distance at which the tilt tip was first seen. It starts at -1 because 0 is a valid distance.
  float tiltAt = -1.0f;
  int airFrames = 0;
  VehicleEntity* vehicle = Run()->Vehicle();
  // Allows 40 s, or 2400 frames, to cover 100 m, and stops sooner if the run leaves the Started
  // state. The distance check after the loop tells the two apart and prints the end reason.
  for (int i = 0; i < 60 * 40 && Run()->State() == GameState::Started && Run()->DrivenDistance() < 100.0f; ++i) {
    View()->Gas(true);
    _app->Frame();
    if (tiltAt < 0.0f && tiltShown()) tiltAt = Run()->DrivenDistance();
    // The first real jump (a second or more off the road) comes after the tip.
    airFrames = vehicle && vehicle->IsNotOnGround() ? airFrames + 1 : 0;
    // The count falls back to zero on every touch of the ground, and comparing with exactly 60
    // reports a jump once: one of 90 frames fails at its 60th and not again.
    if (airFrames == 60 && tiltAt < 0.0f) ADD_FAILURE() << "a long jump before the tilt tip";
  }
  EXPECT_GE(Run()->DrivenDistance(), 100.0f) << "ended: " << Run()->EndReason();
  EXPECT_GE(tiltAt, 0.0f) << "the tilt tip showed";
  EXPECT_LT(tiltAt, 40.0f) << "early, before the first jump";

  // The next run: no tilt tip.
  Run()->RestartGame();
  ASSERT_TRUE(FramesUntil([&] { return Run()->State() == GameState::Started; }, 900));
  bool again = false;
  // Looks after each of the 360 frames, since a tip could come and go within these six seconds.
  for (int i = 0; i < 60 * 6; ++i) {
    _app->Frame();
    again = again || tiltShown();
  }
  EXPECT_FALSE(again);
}
