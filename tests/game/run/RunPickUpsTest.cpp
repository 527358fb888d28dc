// What the road pays in the real program: every item a vehicle's part touches through Box2D's
// contacts is credited once, for each of the shipped vehicles.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/World.h"
#include "engine/framework/UIComponent.h"
#include "game/data/VehicleData.h"
#include "game/run/GameScore.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/game/GameView.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/VehicleEntity.h"
#include "game/world/CollectableItem.h"
#include "RunFixture.h"

using namespace Velmora;

namespace {

class RunPickUpsTest : public Velmora::testing::RunFixture {
 protected:
  struct Tally {
    int coins = 0, gold = 0, cans = 0;  // items that went off the road
    int refills = 0;                    // frames in which the tank rose
    int stuntGold = 0;                  // air time, flips and level bonuses
  };

  // Drives the run's vehicle with the built-in driver through the in-game pedals until it has
  // driven `metres`, watching every item on the road leave it.
  Tally Drive(float metres, int frameLimit) {
    Tally t;
    GameScore* score = Run()->Score();
    auto pay = score->AddGold;
    score->AddGold = [&t, pay](int gold) {
      t.stuntGold += gold;
      pay(gold);
    };
    std::set<const CollectableItem*> gone;
    float fuel = Run()->Vehicle()->FuelAmount();
    for (int i = 0; i < frameLimit && Run()->DrivenDistance() < metres && Run()->State() == GameState::Started; ++i) {
      DriveFrame();
      for (const CollectableItem* item : _app->world().FindObjectsOfType<CollectableItem>()) {
        if (!item->Touched()) {
          gone.erase(item);  // back from its pool
          continue;
        }
        if (!gone.insert(item).second) continue;
        if (item->ItemType() == CollectableItemType::Fuel) {
          ++t.cans;
        } else if (item->ItemType() == CollectableItemType::Gold) {
          ++t.coins;
          t.gold += item->ItemValue();
        }
      }
      const float now = Run()->Vehicle()->FuelAmount();
      if (now > fuel + 1e-4f) ++t.refills;
      fuel = now;
    }
    score->AddGold = pay;
    return t;
  }
};

}  // namespace

TEST_F(RunPickUpsTest, EveryVehicleIsCreditedForEveryItemItsPartsTouch) {
  for (int id = 1; id <= 6; ++id) {
    SCOPED_TRACE(::testing::Message() << "vehicle " << id);
    ASSERT_TRUE(PlayVehicle(id));
    VehicleEntity* vehicle = Run()->Vehicle();
    const int before = GameEntry::Currency->Get(CurrencyType::Gold);
    // Past the first fuel can (90 m) and three gold spots (30, 60, 90 m).
    const Tally t = Drive(100.0f, 3600);
    ASSERT_GE(Run()->DrivenDistance(), 100.0f) << "the driver got through: " << Run()->EndReason() << " after " << Run()->GameTime() << " s";
    EXPECT_GE(t.coins, 3) << "the coins in the vehicle's way were touched";
    EXPECT_GE(t.cans, 1) << "the can at 90 m was touched";
    EXPECT_EQ(GameEntry::Currency->Get(CurrencyType::Gold) - before, t.gold + t.stuntGold) << "every touched coin paid, once";
    EXPECT_EQ(t.refills, t.cans) << "every touched can filled the tank";
    EXPECT_EQ(vehicle->PickedUp().gold, t.gold);
    EXPECT_EQ(vehicle->PickedUp().fuelCans, t.cans);
  }
}
