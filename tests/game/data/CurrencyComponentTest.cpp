// Balances: seeding a new player, adding with the cap, spending, and the two events in order.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ProgressionTestWorld.h"
#include "engine/core/Log.h"
#include "game/app/events/GameEvents.h"

namespace Velmora {
namespace {

using testing::ProgressionWorld;
using Changed = Event::CurrencyChangedEventArgs;
using ChangedNow = Event::CurrencyChangedNowEventArgs;

// (event, type, result, offset) of every currency event in delivery order.
using Seen = std::tuple<std::string, CurrencyType, int, int>;

// Records both currency events in one list, so a test can compare their order across types as well
// as their values. Each test gets its own world and an empty list.
class CurrencyTest : public ::testing::Test {
 protected:
  CurrencyTest() {
    _changed = w.Events->Subscribe<Changed>([this](const vengine::EventSender& sender, const Changed& e) {
      // The sender of this event carries the event id as an int; any_cast throws for another type.
      EXPECT_EQ(std::any_cast<int>(sender), Changed::EventId());
      EXPECT_EQ(e.AreaId, 1);
      seen.emplace_back("changed", e.CurrencyType, e.Result, e.Offset);
    });
    _changedNow = w.Events->Subscribe<ChangedNow>([this](const vengine::EventSender&, const ChangedNow& e) {
      seen.emplace_back("now", e.CurrencyType, e.Result, e.Offset);
    });
  }
  int Gold() const { return w.Currency->Get(CurrencyType::Gold, 1); }

  // Members are destroyed in reverse order, so the subscriptions, whose handlers write to seen, go
  // before both the list and the world.
  ProgressionWorld w;
  std::vector<Seen> seen;
  vengine::Subscription _changed, _changedNow;
};

TEST_F(CurrencyTest, NewPlayerIsSeededFromTheGlobalTableAndStoredBalancesAreKept) {
  EXPECT_EQ(Gold(), 0);
  w.Currency->Init();
  EXPECT_EQ(Gold(), 1500);
  EXPECT_EQ(w.Currency->Get(CurrencyType::Gem, 1), 10);
  EXPECT_EQ(w.Settings->GetInt("currency_1"), 1500);
  EXPECT_EQ(w.Settings->GetInt("currency_2"), 10);

  // A player who spent everything keeps 0 on the next launch.
  ASSERT_TRUE(w.Currency->Sub(CurrencyType::Gold, 1500, 1));
  // Seeding depends on whether the key exists, not on its value. The stored 0 therefore survives
  // Init, where a test for zero would hand out 1500 again.
  w.Reopen();
  w.Currency->Init();
  EXPECT_EQ(Gold(), 0);
}

TEST(CurrencyInitTest, InitWithoutStartingBalancesLeavesTheKeysAbsent) {
  testing::TableTexts tables = testing::SmallTables();
  tables.Global = "1\t{}\t700\t86400\n";  // gold only
  // Builds its own world because the fixture's one uses the default tables.
  ProgressionWorld other(tables);
  vengine::ScopedLogCapture log;
  other.Currency->Init();
  EXPECT_EQ(other.Settings->GetInt("currency_1"), 700);
  EXPECT_FALSE(other.Settings->HasSetting("currency_2"));
  EXPECT_TRUE(log.Contains("InitedCurrency element 1"));
}

TEST_F(CurrencyTest, AddAndSubFireChangedThenChangedNowInOrder) {
  // Amounts of zero or less change nothing: no event is sent and no key is written. Sub of 0 still
  // returns true.
  w.Currency->Add(CurrencyType::Gold, 0, true, 1, false, 0);
  w.Currency->Add(CurrencyType::Gold, -5, true, 1, false, 0);
  EXPECT_TRUE(w.Currency->Sub(CurrencyType::Gold, 0, 1));
  w.Frame();
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(w.Settings->HasSetting("currency_1"));

  // Two changes in one frame arrive as four events, in firing order, on the next delivery.
  w.Currency->Add(CurrencyType::Gold, 4000, true, 1, false, 0);
  // With false as the third argument only the "now" event is sent, which is why two changes give
  // three events.
  w.Currency->Add(CurrencyType::Gem, 3, false, 1, false, 0);
  EXPECT_TRUE(seen.empty()) << "events are queued";
  EXPECT_EQ(Gold(), 4000) << "stored before any listener runs";
  w.Frame();
  EXPECT_EQ(seen, (std::vector<Seen>{{"changed", CurrencyType::Gold, 4000, 4000},
                                     {"now", CurrencyType::Gold, 4000, 4000},
                                     {"now", CurrencyType::Gem, 3, 3}}));

  seen.clear();
  // A refused Sub keeps the balance and sends nothing, so the list below starts with the second
  // Sub.
  EXPECT_FALSE(w.Currency->Sub(CurrencyType::Gold, 4001, 1));
  EXPECT_EQ(Gold(), 4000);
  EXPECT_TRUE(w.Currency->Sub(CurrencyType::Gold, 4000, 1));
  EXPECT_EQ(Gold(), 0);
  w.Currency->SendNotice(CurrencyType::Gold, 1);
  w.Frame();
  // Sub reports the new balance with offset 0, not -4000. The last entry comes from SendNotice,
  // which sends "changed" alone.
  EXPECT_EQ(seen, (std::vector<Seen>{{"changed", CurrencyType::Gold, 0, 0},
                                     {"now", CurrencyType::Gold, 0, 0},
                                     {"changed", CurrencyType::Gold, 0, 0}}));
}

TEST_F(CurrencyTest, AddCapsAtTheLargestBalanceWithAWarning) {
  w.Settings->SetInt("currency_1", 2147483000);
  vengine::ScopedLogCapture log;
  // Only 2147483647 - 2147483000 = 647 fits, and the events report that 647 instead of the
  // requested amount.
  w.Currency->Add(CurrencyType::Gold, 90000000, true, 1, false, 0);
  EXPECT_EQ(Gold(), 2147483647);
  EXPECT_TRUE(log.Contains("capped"));
  // Has to add no event either, so the list below still holds just the first Add's pair.
  w.Currency->Add(CurrencyType::Gold, 5, true, 1, false, 0);  // already full: nothing happens
  EXPECT_EQ(Gold(), 2147483647);
  w.Frame();
  EXPECT_EQ(seen, (std::vector<Seen>{{"changed", CurrencyType::Gold, 2147483647, 647},
                                     {"now", CurrencyType::Gold, 2147483647, 647}}));
}

TEST_F(CurrencyTest, SubOfAnAmountLargerThanANegativeBalanceFailsWithoutWrapping) {
  w.Settings->SetInt("currency_1", -2147483647);
  // In 32 bits, -2147483647 - 2147483647 would wrap round to 2 and look like a valid balance, so
  // the amount has to be compared before subtracting.
  EXPECT_FALSE(w.Currency->Sub(CurrencyType::Gold, 2147483647, 1));
  EXPECT_EQ(Gold(), -2147483647);
}

}  // namespace
}  // namespace Velmora
