// An owned list that is stored but cannot be read (not a list of ids) plays as the default and
// stays stored as it was until the player changes it.

#include <gtest/gtest.h>

#include "ProgressionTestWorld.h"
#include "engine/core/Log.h"

namespace Velmora {
namespace {

using testing::ProgressionWorld;

TEST(UnreadableProgressTest, UnlockListsThatCannotBeReadAreKeptUntilThePlayerChangesThem) {
  ProgressionWorld w;
  w.InitData();
  ASSERT_TRUE(w.Settings->SetString("map_unlock_list", "[1,2,"));
  ASSERT_TRUE(w.Settings->SetString("vehicle_unlock_list", "{\"ids\":[1,2,3]}"));
  ASSERT_TRUE(w.Settings->SetInt("currency_1", 50000));
  {
    vengine::ScopedLogCapture log;
    w.Reopen();
    w.InitData();
  }
  EXPECT_TRUE(w.Map->GetAllMaps()[0]->IsUnlock);
  EXPECT_FALSE(w.Map->GetAllMaps()[1]->IsUnlock);
  EXPECT_TRUE(w.Vehicle->IsUnlock(1));
  EXPECT_FALSE(w.Vehicle->IsUnlock(3));
  EXPECT_EQ(w.Settings->GetString("map_unlock_list"), "[1,2,") << "start-up wrote over the stored list";
  EXPECT_EQ(w.Settings->GetString("vehicle_unlock_list"), "{\"ids\":[1,2,3]}");

  // The player's own change is stored.
  ASSERT_TRUE(w.Map->UnlockMap(2));
  EXPECT_EQ(w.Settings->GetString("map_unlock_list"), "[1,2]");
}

}  // namespace
}  // namespace Velmora
