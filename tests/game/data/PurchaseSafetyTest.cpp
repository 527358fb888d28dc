// A purchase is one write: the price and what it buys are stored together or not at all. With
// the disk refusing writes (full, failing) a purchase is no purchase: false, nothing changes in
// memory or on disk, no success event, and the player is told. Run through the real store on a
// SQLite VFS that fails the disk underneath it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgressionTestWorld.h"
#include "engine/core/Log.h"
#include "engine/framework/settings/FaultyVfs.h"
#include "game/app/events/GameEvents.h"

namespace Velmora {
namespace {

using testing::ProgressionWorld;
using vengine::testing::FaultMode;
using vengine::testing::g_fault;

struct Purchase {
  const char* name;
  int price;
  std::function<bool(ProgressionWorld&)> buy;
  std::function<bool(ProgressionWorld&)> owned;  ///< what the game shows as bought, in memory
  std::vector<const char*> keys;                  ///< what it stores besides the balance
};
void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }

const std::vector<Purchase>& Purchases() {
  static const std::vector<Purchase> all{
      {"PartUpgrade", 2000, [](ProgressionWorld& w) { return w.Vehicle->UpgradeLevel(1, 12); },
       [](ProgressionWorld& w) { return w.Vehicle->GetVehicle(1)->FindPart(12)->Level == 2; },
       {"vehicle_part_level_1_12", "vehicle_part_used_level_1_12"}},
      {"VehicleUnlock", 20000, [](ProgressionWorld& w) { return w.Vehicle->UnlockVehicle(3); },
       [](ProgressionWorld& w) { return w.Vehicle->IsUnlock(3); }, {"vehicle_unlock_list", "vehicle_selected"}},
      {"MapUnlock", 8000, [](ProgressionWorld& w) { return w.Map->UnlockMap(2); },
       [](ProgressionWorld& w) { return w.Map->GetAllMaps()[1]->IsUnlock; }, {"map_unlock_list"}},
  };
  return all;
}

constexpr int kBalance = 50000;

class PurchaseSafetyTest : public ::testing::TestWithParam<Purchase> {
 protected:
  PurchaseSafetyTest() {
    vengine::testing::InstallFaultyVfs();
    w.Reopen();  // the store opens its file through the VFS from now on
    w.InitData();
    EXPECT_TRUE(w.Settings->SetInt("currency_1", kBalance));
    Watch();
  }
  ~PurchaseSafetyTest() override { g_fault.Arm(FaultMode::Off); }

  // Events and toasts of the store now in use (again after a reopen).
  void Watch() {
    auto* helper = static_cast<SecureStoreSettingHelper*>(w.Settings->GetSettingHelper());
    helper->onWriteFailed = [this] { ++toasts; };
    _upgraded = w.Events->Subscribe<VLM::VehicleUpgradedEventArgs>(
        [this](const vengine::EventSender&, const auto&) { events.push_back("upgraded"); });
    _unlocked = w.Events->Subscribe<VLM::VehicleUnlockedEventArgs>(
        [this](const vengine::EventSender&, const auto&) { events.push_back("unlocked"); });
    _gold = w.Events->Subscribe<Event::CurrencyChangedEventArgs>(
        [this](const vengine::EventSender&, const auto&) { events.push_back("gold"); });
  }
  // What the next launch finds: the balance and the purchase's keys.
  std::vector<std::string> Stored() {
    std::vector<std::string> rows{w.Settings->GetString("currency_1").value_or("-")};
    for (const char* key : GetParam().keys) rows.push_back(w.Settings->GetString(key).value_or("-"));
    return rows;
  }

  ProgressionWorld w;
  std::vector<std::string> events;
  int toasts = 0;
  vengine::Subscription _upgraded, _unlocked, _gold;
};

TEST_P(PurchaseSafetyTest, ARefusedWriteIsNoPurchase) {
  const std::vector<std::string> before = Stored();
  g_fault.Arm(FaultMode::FailFromThenOn, 0, SQLITE_FULL);
  {
    vengine::ScopedLogCapture log;
    EXPECT_FALSE(GetParam().buy(w));
  }
  EXPECT_FALSE(GetParam().owned(w)) << "the game shows what was not stored";
  EXPECT_EQ(w.Currency->Get(CurrencyType::Gold, 1), kBalance);
  w.Frame();
  EXPECT_TRUE(events.empty()) << events.front();
  EXPECT_EQ(toasts, 1) << "the player is told once";
  g_fault.Arm(FaultMode::Off);
  w.Reopen();
  EXPECT_EQ(Stored(), before);

  // On a healthy disk the same purchase goes through, price and all.
  Watch();
  EXPECT_TRUE(GetParam().buy(w));
  w.Reopen();
  EXPECT_EQ(w.Settings->GetInt("currency_1"), kBalance - GetParam().price);
  for (std::size_t i = 1; i < before.size(); ++i) EXPECT_NE(Stored()[i], before[i]) << GetParam().keys[i - 1];
}

// A failure at any single write or sync of the purchase (what a kill between two writes leaves)
// keeps either all of it or none of it. One world at a time: each trial starts a fresh install.
class PurchaseAtomicityTest : public ::testing::TestWithParam<Purchase> {
 protected:
  ~PurchaseAtomicityTest() override { g_fault.Arm(FaultMode::Off); }
  // A fresh install with the balance, its store opened through the VFS.
  static void Prepare(ProgressionWorld& w) {
    w.Reopen();
    w.InitData();
    EXPECT_TRUE(w.Settings->SetInt("currency_1", kBalance));
  }
  std::vector<std::string> Rows(ProgressionWorld& w) {
    std::vector<std::string> rows;
    for (const char* key : GetParam().keys) rows.push_back(w.Settings->GetString(key).value_or("-"));
    return rows;
  }
};

TEST_P(PurchaseAtomicityTest, AFailureAtAnyPointKeepsThePriceAndThePurchaseTogether) {
  vengine::testing::InstallFaultyVfs();
  std::vector<std::string> before;
  int operations = 0;
  {
    ProgressionWorld counting;
    Prepare(counting);
    before = Rows(counting);
    g_fault.Arm(FaultMode::Count);
    ASSERT_TRUE(GetParam().buy(counting));
    operations = g_fault.operations;
    g_fault.Arm(FaultMode::Off);
  }
  ASSERT_GT(operations, 0);
  int kept = 0, refused = 0;
  for (int n = 0; n < operations; ++n) {
    SCOPED_TRACE(n);
    ProgressionWorld trial;
    Prepare(trial);
    g_fault.Arm(FaultMode::FailOnce, n);
    bool bought = false;
    {
      vengine::ScopedLogCapture log;
      bought = GetParam().buy(trial);
    }
    g_fault.Arm(FaultMode::Off);
    EXPECT_EQ(GetParam().owned(trial), bought) << "memory and the answer disagree";
    trial.Reopen();
    const int gold = trial.Settings->GetInt("currency_1");
    if (gold == kBalance) {
      EXPECT_EQ(Rows(trial), before) << "bought without its price";
      EXPECT_FALSE(bought) << "reported bought, but nothing was stored";
      ++refused;
    } else {
      EXPECT_EQ(gold, kBalance - GetParam().price);
      EXPECT_NE(Rows(trial), before) << "the price was kept, the purchase lost";
      ++kept;
    }
  }
  std::printf("[ purchase ] %s: %d disk operations; a failure at each left %d purchases whole and %d undone\n",
              GetParam().name, operations, kept, refused);
}

INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseAtomicityTest, ::testing::ValuesIn(Purchases()),
                         [](const ::testing::TestParamInfo<Purchase>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseSafetyTest, ::testing::ValuesIn(Purchases()),
                         [](const ::testing::TestParamInfo<Purchase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Velmora
