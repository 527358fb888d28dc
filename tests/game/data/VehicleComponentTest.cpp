// The garage: prices, level values, the tutorial's free upgrade, the rewarded free-upgrade
// offer, failures that change nothing, unlocking and the physics parameters of a run.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ProgressionTestWorld.h"
#include "engine/core/Log.h"
#include "game/app/events/GameEvents.h"

namespace Velmora {
namespace {

using testing::ProgressionWorld;

// Checks the garage's rules: what upgrades and unlocks cost, when they are refused, and which
// physics values the part levels give. The first two tests call static functions and need no
// world. The others share a fixture that records four kinds of event as text, so a test acts on
// the component and then compares gold, stored settings and delivered events. Saved levels and
// ownership are written before Init, and Reopen followed by Init plays the part of a relaunch.
// GetVehicle is more than a lookup here, because it also refreshes the free-upgrade flags.
TEST(VehiclePriceTest, UpgradePriceInSinglePrecision) {
  struct Case {
    int level;
    float factor;
    int gold;
  };
  // (3, 0.3) and (5, 1.1) come out one higher when computed in doubles.
  const Case cases[] = {{1, 1.0f, 4000}, {2, 1.0f, 9000},   {4, 1.0f, 25000}, {1, 0.5f, 2000},
                        {3, 0.3f, 4800}, {5, 1.1f, 39600},  {4, 1.2f, 30001}, {100000, 1000.0f, 2147483647}};
  // The expected prices fit (level + 1)² × 1000 × factor, rounded up. Level 4 at 1.2 gives 30001
  // because 1.2f lies slightly above 1.2 and the float product stays just over 30000, while 16000
  // × 0.3f rounds to exactly 4800. The last case would be about 10^16 and is held at the largest
  // int.
  for (const Case& c : cases) {
    EXPECT_EQ(VehicleComponent::GetVehiclePartUpgradeGold(c.level, c.factor), c.gold)
        << "level " << c.level << " factor " << c.factor;
  }
}

// With two values and MaxLevel 5 each level adds 200 / 4 = 50, so level 3 gives 100 + 50 × 2 =
// 200. The comparisons are exact, so a change in the order of the float operations can break them.
TEST(VehicleLevelValueTest, InterpolatesBetweenLevelOneAndMaxLevel) {
  const std::vector<float> p = {100, 300};
  EXPECT_EQ(VehicleComponent::GetLevelValue(p, 5, 1), 100.0f);
  EXPECT_EQ(VehicleComponent::GetLevelValue(p, 5, 3), 200.0f);
  EXPECT_EQ(VehicleComponent::GetLevelValue(p, 5, 5), 300.0f);
  // Single precision in the order start + span / (max − 1) × (level − 1).
  EXPECT_EQ(VehicleComponent::GetLevelValue({0.1f, 0.3f}, 7, 4), 0.200000018f);
  // A stored level beyond a lowered MaxLevel stays at the max-level value.
  EXPECT_EQ(VehicleComponent::GetLevelValue(p, 5, 9), 300.0f);
  // One value leaves no end point to interpolate towards, so the result is empty rather than the
  // single value.
  EXPECT_EQ(VehicleComponent::GetLevelValue({100}, 5, 3), std::nullopt);
  // MaxLevel 1 would make the divisor max − 1 zero, so this too gives an empty result.
  EXPECT_EQ(VehicleComponent::GetLevelValue(p, 1, 1), std::nullopt);
}

// Subscribes before Init runs, so events sent during start-up would be recorded as well. The
// handlers append to one vector, which makes the order between different kinds of event testable.
class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    _upgraded = w.Events->Subscribe<VLM::VehicleUpgradedEventArgs>(
        [this](const vengine::EventSender&, const VLM::VehicleUpgradedEventArgs& e) {
          events.push_back("upgraded " + std::to_string(e.VehicleId) + "/" + std::to_string(e.VehiclePartId));
        });
    _unlocked = w.Events->Subscribe<VLM::VehicleUnlockedEventArgs>(
        [this](const vengine::EventSender&, const VLM::VehicleUnlockedEventArgs& e) {
          events.push_back("unlocked " + std::to_string(e.VehicleId));
        });
    _guide = w.Events->Subscribe<VLM::GuideCompletedEventArgs>(
        [this](const vengine::EventSender&, const VLM::GuideCompletedEventArgs& e) {
          events.push_back("guide " + std::string(ToString(e.Part)));
        });
    _partState = w.Events->Subscribe<VLM::VehiclePartStateUpdatedEventArgs>(
        [this](const vengine::EventSender&, const VLM::VehiclePartStateUpdatedEventArgs& e) {
          events.push_back("state " + std::to_string(e.VehicleId) + "/" + std::to_string(e.VehiclePartId));
        });
  }
  // Kept out of the constructor so that a test can first store settings for start-up to read.
  void Init() { w.InitData(); }
  int Gold() const { return w.Currency->Get(CurrencyType::Gold, 1); }
  // Dereferences both lookups unchecked, so the vehicle and the part must exist in the tables. The
  // lookup through GetVehicle can also draw a new free-upgrade offer once the guide is complete.
  VehiclePartInfo& Part(int vehicleId, int partId) { return *w.Vehicle->GetVehicle(vehicleId)->FindPart(partId); }
  // Fetches the vehicle anew on each call, because it is GetVehicle that brings the flags up to
  // date with the stored index and the cool-down.
  std::vector<bool> FreeFlags(int vehicleId) {
    std::vector<bool> flags;
    for (const auto& p : w.Vehicle->GetVehicle(vehicleId)->VehiclePartList) flags.push_back(p.IsFreeUpgraded);
    return flags;
  }
  // Runs a frame first so that pending events reach the handlers, then hands the record over and
  // leaves it empty. A second call therefore reports just what happened since the first.
  std::vector<std::string> Delivered() {
    w.Frame();
    return std::exchange(events, {});
  }

  // Declared before the record and the subscriptions. Members are destroyed in reverse order, so
  // the subscriptions go first, while the vector their handlers write to and the world still
  // exist.
  ProgressionWorld w;
  std::vector<std::string> events;
  vengine::Subscription _upgraded, _unlocked, _guide, _partState;
};

TEST_F(VehicleTest, InitOwnsTheDefaultVehiclesAndListsByOrder) {
  Init();
  // With nothing stored beforehand, start-up writes the default vehicles itself. The next test
  // shows that it does not do so when a list already exists.
  EXPECT_EQ(w.Settings->GetString("vehicle_unlock_list"), "[1,2]");
  EXPECT_TRUE(w.Vehicle->IsUnlock(2));
  EXPECT_FALSE(w.Vehicle->IsUnlock(3));
  EXPECT_FALSE(w.Vehicle->IsUnlock(99));
  ASSERT_NE(w.Vehicle->GetSelectedVehicle(), nullptr);
  EXPECT_EQ(w.Vehicle->GetSelectedVehicle()->Id, 1);

  std::vector<int> order;
  for (const VehicleInfo* v : w.Vehicle->GetAllVehicles()) order.push_back(v->Id);
  // The list is sorted by descending Order, not by id, so vehicle 2 with Order 3 comes first and
  // vehicle 4 with Order 0 last.
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4}));  // Order 3, 2, 1, 0

  std::vector<int> breakIds;
  for (const auto& b : w.Vehicle->BreakableParts()) breakIds.push_back(b.Id);
  // These are parts of the selected vehicle 1; the list changes with the selection.
  EXPECT_EQ(breakIds, (std::vector<int>{11, 12}));

  const VehicleInfo* jeep = w.Vehicle->GetVehicle(1);
  EXPECT_TRUE(jeep->IsDefault);
  EXPECT_EQ(jeep->VehiclePartList.size(), 6u);
  EXPECT_EQ(jeep->VehiclePartList[3].VehiclePartType, VehiclePartType::FourWD);
  EXPECT_TRUE(w.Vehicle->GetVehicle(3)->IsThrowIn);
}

TEST_F(VehicleTest, DefaultsAddedToAStoredListWaitForTheNextUnlockToBeStored) {
  // Stored before Init so that start-up finds an existing list without the defaults 1 and 2.
  w.Settings->SetObject("vehicle_unlock_list", std::vector<int>{3});
  Init();
  // The missing defaults are appended behind the stored ids, which keeps 3 in front and so makes
  // it the fallback selection.
  EXPECT_EQ(w.Vehicle->UnlockList(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(w.Settings->GetString("vehicle_unlock_list"), "[3]");
  EXPECT_EQ(w.Vehicle->GetSelectedVehicle()->Id, 3) << "the first owned id";
  EXPECT_EQ(w.Vehicle->BreakableParts().size(), 1u);
  // Vehicle 4 costs no gold, so the unlock succeeds, and saving it writes the whole list,
  // including the two defaults held only in memory until now.
  EXPECT_TRUE(w.Vehicle->UnlockVehicle(4));
  EXPECT_EQ(w.Settings->GetString("vehicle_unlock_list"), "[3,1,2,4]");
}

TEST_F(VehicleTest, TutorialUpgradeOfADefaultVehicleIsFreeAndCompletesTheGuide) {
  Init();
  EXPECT_EQ(Part(1, 11).UpgradeGold, 0);
  // Part 12 starts at level 1 and shows its normal price, 4000 × 0.5 = 2000, which is what the
  // free first part is compared with.
  EXPECT_EQ(Part(1, 12).UpgradeGold, 2000) << "only the first part";
  EXPECT_EQ(Part(2, 21).UpgradeGold, 0) << "every default vehicle";
  EXPECT_EQ(Part(3, 31).UpgradeGold, 4000) << "not on a bought vehicle";

  ASSERT_TRUE(w.Vehicle->UpgradeLevel(1, 11));
  // The starting gold is untouched, so the price of 0 was really what was charged.
  EXPECT_EQ(Gold(), 1500);
  EXPECT_EQ(Part(1, 11).Level, 2);
  // Buying a level also puts it in use; the two values are stored under separate keys.
  EXPECT_EQ(Part(1, 11).UsedLevel, 2);
  // The free price lasts for one upgrade. From level 2 the normal formula applies: 3² × 1000 =
  // 9000.
  EXPECT_EQ(Part(1, 11).UpgradeGold, 9000);
  EXPECT_EQ(w.Settings->GetInt("vehicle_part_level_1_11"), 2);
  EXPECT_EQ(w.Settings->GetInt("vehicle_part_used_level_1_11"), 2);
  EXPECT_TRUE(w.Guide->IsCompleted(GuidePart::UpgradeGuide));
  // The order matters: the upgrade is announced before the guide step it completes.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"upgraded 1/11", "guide UpgradeGuide"}));

  // After a relaunch the part is at level 2 and its next upgrade is priced.
  w.Reopen();
  w.Vehicle->Init();
  EXPECT_EQ(Part(1, 11).Level, 2);
  EXPECT_EQ(Part(1, 11).UpgradeGold, 9000);
}

// Goes through the refusals one after another on the same world and checks gold, levels, stored
// keys and events once at the end, so a side effect of one of them would show up there.
TEST_F(VehicleTest, FailedUpgradesAndUnlocksChangeNothing) {
  Init();
  EXPECT_FALSE(w.Vehicle->UpgradeLevel(1, 12)) << "2000 gold with 1500";
  EXPECT_FALSE(w.Vehicle->UpgradeLevel(99, 11));
  EXPECT_FALSE(w.Vehicle->UpgradeLevel(1, 21)) << "a part of another vehicle";
  EXPECT_FALSE(w.Vehicle->UnlockVehicle(3)) << "20000 gold with 1500";
  EXPECT_FALSE(w.Vehicle->UnlockVehicle(1)) << "owned";
  EXPECT_FALSE(w.Vehicle->UnlockVehicle(99));
  EXPECT_EQ(Gold(), 1500);
  EXPECT_EQ(Part(1, 12).Level, 1);
  // The key is still absent, so level 1 is a default that is used without being written.
  EXPECT_FALSE(w.Settings->HasSetting("vehicle_part_level_1_12"));
  EXPECT_EQ(w.Settings->GetString("vehicle_unlock_list"), "[1,2]");
  // Neither the refused unlocks nor start-up's own fallback to vehicle 1 stores a selection.
  EXPECT_FALSE(w.Settings->HasSetting("vehicle_selected"));
  EXPECT_FALSE(w.Vehicle->IsUnlock(3));
  EXPECT_TRUE(Delivered().empty());

  // At MaxLevel nothing is charged.
  w.Currency->Add(CurrencyType::Gold, 10000, true, 1, false, 0);
  ASSERT_TRUE(w.Vehicle->UpgradeLevel(4, 41));  // MaxLevel 2, 4000 gold
  // 1500 + 10000 − 4000 = 7500. The second attempt must leave this amount as it is.
  EXPECT_EQ(Gold(), 7500);
  EXPECT_FALSE(w.Vehicle->UpgradeLevel(4, 41));
  EXPECT_EQ(Gold(), 7500);
  EXPECT_EQ(Part(4, 41).Level, 2);
}

// Covers a part that reached MaxLevel by purchase and one stored above it. The stored level 4 is
// neither lowered to 3 nor raised, which calls for a comparison with "at or above" rather than
// "equal".
TEST_F(VehicleTest, AtMaxLevelTheLevelRefusesTheUpgradeWhateverTheGold) {
  // The jeep's FourWD (id 14, MaxLevel 3) was stored at level 4 by a build whose table allowed more.
  w.Settings->SetInt("vehicle_part_level_1_14", 4);
  w.Settings->SetInt("vehicle_part_used_level_1_14", 4);
  Init();
  w.Currency->Add(CurrencyType::Gold, 1'000'000, true, 1, false, 0);
  ASSERT_TRUE(w.Vehicle->UpgradeLevel(4, 41));  // 4000 gold brings part 41 to its MaxLevel 2
  // Discards the events of the purchase, so the emptiness check further down speaks for the
  // refused attempts alone.
  Delivered();

  struct Case {
    int vehicleId, partId, level;
  };
  const Case cases[] = {{4, 41, 2}, {1, 14, 4}};
  // Taken after the purchase: 1500 + 1000000 − 4000 = 997500.
  const int gold = Gold();
  ASSERT_GT(gold, 100'000) << "gold must be no reason to refuse";
  for (const Case& c : cases) {
    const int price = Part(c.vehicleId, c.partId).UpgradeGold;
    // Rules out a lack of gold as the reason, so the refusal below can come only from the level.
    ASSERT_LT(price, gold) << c.partId;
    EXPECT_FALSE(w.Vehicle->UpgradeLevel(c.vehicleId, c.partId)) << c.partId;
    EXPECT_EQ(Gold(), gold) << c.partId;
    EXPECT_EQ(Part(c.vehicleId, c.partId).Level, c.level) << c.partId;
    EXPECT_EQ(Part(c.vehicleId, c.partId).UsedLevel, c.level) << c.partId;
    EXPECT_EQ(Part(c.vehicleId, c.partId).UpgradeGold, price) << c.partId;
  }
  EXPECT_TRUE(Delivered().empty());

  // What a relaunch reads back is what was bought, not what was refused.
  w.Reopen();
  // Just these two components are initialised after the reopening, as gold and part levels are
  // what is compared.
  w.Currency->Init();
  w.Vehicle->Init();
  EXPECT_EQ(Gold(), gold);
  for (const Case& c : cases) {
    EXPECT_EQ(w.Settings->GetInt(VehicleComponent::PartLevelKey(c.vehicleId, c.partId)), c.level) << c.partId;
    EXPECT_EQ(Part(c.vehicleId, c.partId).Level, c.level) << c.partId;
  }
}

// Walks through a vehicle paid with gold and one that is free, checking after each that the new
// vehicle is also selected and that the breakable parts follow it.
TEST_F(VehicleTest, UnlockChargesGoldOrNothingAndSelects) {
  Init();
  // 1500 + 18500 = 20000 is exactly the price of vehicle 3, so holding the exact amount must be
  // enough and leaves 0.
  w.Currency->Add(CurrencyType::Gold, 18500, true, 1, false, 0);
  ASSERT_TRUE(w.Vehicle->UnlockVehicle(3));
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(w.Settings->GetString("vehicle_unlock_list"), "[1,2,3]");
  EXPECT_EQ(w.Settings->GetInt("vehicle_selected"), 3);
  EXPECT_TRUE(w.Vehicle->GetVehicle(3)->IsUnlock);
  // The one breakable part belongs to vehicle 3; vehicle 1 had two.
  ASSERT_EQ(w.Vehicle->BreakableParts().size(), 1u);
  EXPECT_EQ(w.Vehicle->BreakableParts()[0].BreakCount, 2);

  ASSERT_TRUE(w.Vehicle->UnlockVehicle(4)) << "the rewarded-ad vehicle charges nothing";
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(w.Vehicle->BreakableParts().empty());
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"unlocked 3", "unlocked 4"}));

  // Selecting a vehicle that is already owned has to rebuild the breakable parts as well, back to
  // the two of vehicle 1.
  w.Vehicle->Select(1);
  EXPECT_EQ(w.Vehicle->GetSelectedVehicle()->Id, 1);
  EXPECT_EQ(w.Vehicle->BreakableParts().size(), 2u);
}

TEST_F(VehicleTest, LevelInUseMovesOnlyWithinOneAndTheBoughtLevel) {
  Init();
  // With level 1 bought, the lower and the upper bound are both 1. Neither call changes anything,
  // and so neither stores a value.
  w.Vehicle->UsedLevelDown(1, 11);
  w.Vehicle->UsedLevelUp(1, 11);
  EXPECT_EQ(Part(1, 11).UsedLevel, 1);
  EXPECT_FALSE(w.Settings->HasSetting("vehicle_part_used_level_1_11"));

  ASSERT_TRUE(w.Vehicle->UpgradeLevel(1, 11));
  w.Vehicle->UsedLevelDown(1, 11);
  EXPECT_EQ(w.Vehicle->GetVehiclePartUsedLevel(1, 11), 1);
  w.Vehicle->UsedLevelUp(1, 11);
  // The second step up would lead to 3 but stops at the bought level 2.
  w.Vehicle->UsedLevelUp(1, 11);
  EXPECT_EQ(w.Vehicle->GetVehiclePartUsedLevel(1, 11), 2);
  EXPECT_EQ(w.Vehicle->GetVehiclePartLevel(1, 11), 2);
  // Both events come from the purchase; moving the level in use adds none of the recorded kinds.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"upgraded 1/11", "guide UpgradeGuide"}));
}

TEST_F(VehicleTest, FreeUpgradeOfferFollowsTheStoredIndexAndTheCoolDown) {
  Init();
  // Before the upgrade tutorial no offer is drawn.
  EXPECT_EQ(FreeFlags(1), std::vector<bool>(6, false));
  EXPECT_FALSE(w.Settings->HasSetting("vehicle_ad_upgrade_ran"));

  w.Guide->Complete(GuidePart::UpgradeGuide);
  // Writing the index by hand replaces the random draw, since an index that is already stored is
  // used as it is. Index 1 counts from zero and means the second part, 12.
  w.Settings->SetInt("vehicle_ad_upgrade_ran", 1);
  EXPECT_EQ(FreeFlags(1), (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(FreeFlags(2), (std::vector<bool>{false, true, false, false})) << "the same index on every vehicle";

  // Part 12 costs 2000, more than the 1500 held: the offer makes it free.
  ASSERT_TRUE(w.Vehicle->UpgradeLevel(1, 12));
  EXPECT_EQ(Gold(), 1500);
  EXPECT_EQ(Part(1, 12).Level, 2);
  // Taking the offer removes the index and stores the current time, which starts the cool-down.
  // Without the removal the same part would stay on offer.
  EXPECT_FALSE(w.Settings->HasSetting("vehicle_ad_upgrade_ran"));
  EXPECT_EQ(w.Settings->GetString("game_ad_reward_time_FreeUpgrade"), std::to_string(w.Now()));

  // Within the cool-down nothing is offered, on this vehicle nor on the one flagged before.
  w.Advance(59);
  EXPECT_EQ(FreeFlags(1), std::vector<bool>(6, false));
  // Vehicle 2 had its flag set by the earlier read, so the refresh must clear old flags and not
  // just avoid setting new ones.
  EXPECT_EQ(FreeFlags(2), std::vector<bool>(4, false));
  EXPECT_FALSE(w.Vehicle->UpgradeLevel(2, 22)) << "4000 gold, no longer free";
  EXPECT_FALSE(w.Settings->HasSetting("vehicle_ad_upgrade_ran"));

  // From 60 s on a new index is drawn and stored.
  w.Advance(1);
  // The flags are read before the setting because this read is what makes the draw. In the other
  // order the index would still be missing.
  const std::vector<bool> flags = FreeFlags(1);
  ASSERT_TRUE(w.Settings->HasSetting("vehicle_ad_upgrade_ran"));
  const int drawn = w.Settings->GetInt("vehicle_ad_upgrade_ran");
  ASSERT_GE(drawn, 0);
  ASSERT_LT(drawn, 6);
  // Exactly the drawn part is flagged, and the other five are not.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(flags[static_cast<std::size_t>(i)], i == drawn) << i;
}

// The index is shared by vehicles with different numbers of parts. Index 5 has no match among the
// four parts of vehicle 2, yet it is not drawn again, because it still points to the sixth part of
// vehicle 1.
TEST_F(VehicleTest, StoredIndexBeyondAVehiclesPartsFlagsNothingAndStays) {
  Init();
  w.Guide->Complete(GuidePart::UpgradeGuide);
  w.Settings->SetInt("vehicle_ad_upgrade_ran", 5);
  EXPECT_EQ(FreeFlags(2), std::vector<bool>(4, false));
  EXPECT_EQ(w.Settings->GetInt("vehicle_ad_upgrade_ran"), 5);
  EXPECT_EQ(FreeFlags(1), (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(VehicleTest, FreeUpgradeDrawRepeatsForTheSameSeed) {
  Init();
  w.Guide->Complete(GuidePart::UpgradeGuide);
  std::vector<int> first, second;
  for (auto* run : {&first, &second}) {
    // The seed belongs to the class and not to an instance, so it is set again before each run to
    // restart the sequence.
    VehicleComponent::SetRandomSeed(7);
    for (int i = 0; i < 8; ++i) {
      // A stored index suppresses the draw, so it is removed before each round.
      w.Settings->RemoveSetting("vehicle_ad_upgrade_ran");
      // Called for its side effect alone: it draws an index and stores it.
      w.Vehicle->GetVehicle(1);
      run->push_back(w.Settings->GetInt("vehicle_ad_upgrade_ran"));
    }
  }
  EXPECT_EQ(first, second);
  EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u) << "the draw is not constant";
}

TEST_F(VehicleTest, PrepareVehicleTurnsLevelsIntoPhysics) {
  // Sets the bought level and the level in use together, as a purchase would. It must run before
  // Init, which reads them.
  const auto setLevel = [&](int part, int level) {
    w.Settings->SetInt(VehicleComponent::PartLevelKey(1, part), level);
    w.Settings->SetInt(VehicleComponent::PartUsedLevelKey(1, part), level);
  };
  // Level 3 of 5 is halfway, so the motor speed range from 100 to 300 gives 100 + 200 / 4 × 2 =
  // 200.
  setLevel(11, 3);
  setLevel(12, 5);
  // Part 14 has MaxLevel 3, so level 2 is its midpoint. Its four values form two ranges: 0 to 1
  // gives 0.5, and 0.5 to 1 gives 0.75.
  setLevel(14, 2);
  setLevel(15, 5);
  setLevel(16, 5);
  Init();
  const auto data = w.Vehicle->PrepareVehicle(*w.Vehicle->GetVehicle(1));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Id(), 10000);
  EXPECT_EQ(data->TypeId(), 1);
  EXPECT_EQ(data->_templateName, "Jeep");
  EXPECT_EQ(data->Scale().x, 1.0f);
  EXPECT_EQ(data->Scale().z, 0.0f);
  // Engine at 3 of 5.
  EXPECT_EQ(data->_motorSpeed, 200.0f);
  // 40 + 40 / 4 × 2 = 60, from the range 40 to 80.
  EXPECT_EQ(data->_maximumMotorForce, 60.0f);
  EXPECT_EQ(data->_rotationSpeed, 160.0f);
  EXPECT_FLOAT_EQ(data->_motorSpeedAcceleration, 0.15f);
  // Suspension at 5 of 5; its angles replace the row's.
  EXPECT_FLOAT_EQ(data->_dampingRatio, 0.7f);
  // At the highest level the result is the second value of the range 4 to 8.
  EXPECT_EQ(data->_frequency, 8.0f);
  EXPECT_FLOAT_EQ(data->_wheelAnchor, -0.5f);
  EXPECT_EQ(data->_suspensionAngle, (std::vector<float>{80, 100}));
  // Tires at 1: friction and the replacement wheel arrays.
  EXPECT_FLOAT_EQ(data->_wheelFriction, 0.8f);
  EXPECT_EQ(data->_wheelSize, (std::vector<float>{0.6f, 0.6f}));
  EXPECT_EQ(data->_wheelMass, (std::vector<float>{1.5f, 1.5f}));
  // FourWD [0, 1, 0.5, 1] at 2 of 3.
  EXPECT_EQ(data->_transmissionCoefficients, (std::vector<float>{0.5f, 0.75f}));
  // Fuel at 5: a bigger tank, but the fuel left is the row's until the tank fills itself.
  EXPECT_EQ(data->_fuel, 200.0f);
  EXPECT_FLOAT_EQ(data->_fuelConsumptionPerSecond, 1.5f);
  EXPECT_EQ(data->_remainFuel, 100.0f);
  // Our down-force upgrade raises the factor.
  EXPECT_EQ(data->_downForce, 10.0f);

  // A vehicle without engine, suspension and tire parts keeps the row's anchor, angles and
  // wheels and takes speed, grip, torque, springs and air control from its own parts.
  const auto buggy = w.Vehicle->PrepareVehicle(*w.Vehicle->GetVehicle(2));
  ASSERT_NE(buggy, nullptr);
  EXPECT_EQ(buggy->_motorSpeed, 1000.0f);
  EXPECT_FLOAT_EQ(buggy->_wheelFriction, 0.7f);
  EXPECT_EQ(buggy->_maximumMotorForce, 30.0f);
  EXPECT_FLOAT_EQ(buggy->_dampingRatio, 0.2f);
  EXPECT_EQ(buggy->_frequency, 3.0f);
  EXPECT_EQ(buggy->_rotationSpeed, 100.0f);
  EXPECT_FLOAT_EQ(buggy->_wheelAnchor, -0.3f);
  EXPECT_FLOAT_EQ(buggy->_motorSpeedAcceleration, 0.12f);
  EXPECT_EQ(buggy->_suspensionAngle, (std::vector<float>{85, 95}));
  EXPECT_EQ(buggy->_transmissionCoefficients, (std::vector<float>{1.0f, 0.4f}));
  EXPECT_EQ(buggy->_downForce, 3.0f);
}

// Part 31 has a single value where a range is needed, the case in which GetLevelValue has no
// result. The whole vehicle is refused, and the log names the place in the table.
TEST_F(VehicleTest, PrepareVehicleRefusesAPartWithASingleInterpolatedValue) {
  Init();
  vengine::ScopedLogCapture log;
  EXPECT_EQ(w.Vehicle->PrepareVehicle(*w.Vehicle->GetVehicle(3)), nullptr);
  EXPECT_TRUE(log.Contains("vehicle 3 part 31 (Engine): Param2")) << "names the vehicle, part and parameter";
}

TEST_F(VehicleTest, GMRaisesEveryPartOfTheSelectedVehicleToMaxLevel) {
  Init();
  w.Vehicle->UpgradeFullLevelForCurrentVehicleInGM();
  const VehicleInfo* jeep = w.Vehicle->GetVehicle(1);
  for (const auto& p : jeep->VehiclePartList) {
    EXPECT_EQ(p.Level, p.MaxLevel) << p.Id;
    EXPECT_EQ(w.Settings->GetInt(VehicleComponent::PartUsedLevelKey(1, p.Id)), p.MaxLevel) << p.Id;
  }
  // The price is still calculated for the next level, (5 + 1)² × 1000 = 36000, although that level
  // cannot be bought.
  EXPECT_EQ(jeep->FindPart(11)->UpgradeGold, 36000);
  EXPECT_EQ(jeep->FindPart(14)->UpgradeGold, 16000);
  EXPECT_FALSE(w.Vehicle->UpgradeLevel(1, 11));
  // One state event per part in list order, with no upgrade or guide event: this route does not
  // count as a player's purchase.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"state 1/11", "state 1/12", "state 1/13", "state 1/14",
                                                   "state 1/15", "state 1/16"}));
}

}  // namespace
}  // namespace Velmora
