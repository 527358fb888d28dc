// The map catalogue: milestones, first launch, selection, purchase and best distances.

#include <gtest/gtest.h>

#include <vector>

#include "ProgressionTestWorld.h"
#include "game/data/MapUtil.h"

namespace Velmora {
namespace {

using testing::ProgressionWorld;

// A best distance up to the first milestone keeps that milestone. Beyond it the spacing is added
// until the best is covered, so 150 gives 100 + 200 = 300 and 301 gives 100 + 2 * 200 = 500.
// Landing exactly on a milestone, as 300 does, doesn't move to the next, and a negative distance
// counts as none.
TEST(MapMilestoneTest, NextLevelDistanceAndLevel) {
  struct Case {
    float best;
    int next;
    int level;
  };
  // First milestone at 100 m, then every 200 m.
  const Case cases[] = {{0.0f, 100, 1},   {50.0f, 100, 1},  {100.0f, 100, 1}, {100.5f, 300, 2},
                        {150.0f, 300, 2}, {300.0f, 300, 2}, {301.0f, 500, 3}, {-20.0f, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    const int next = MapComponent::GetNextLevelDistance(c.best, 100, 200);
    EXPECT_EQ(next, c.next);
    // Level is worked out from the next milestone and the spacing alone; the best distance isn't
    // set here.
    MapInfo info;
    info.NextLevelDistance = next;
    info.LevelDistance = 200;
    EXPECT_EQ(info.Level(), c.level);
  }
  // A spacing of 0 keeps the first milestone instead of dividing by zero.
  EXPECT_EQ(MapComponent::GetNextLevelDistance(150.0f, 100, 0), 100);
  MapInfo flat;
  flat.NextLevelDistance = 100;
  EXPECT_EQ(flat.Level(), 1);
}

TEST(MapUtilTest, DistancesRoundHalfToEven) {
  EXPECT_EQ(MapUtil::GetDistance(2.5f), 2);
  EXPECT_EQ(MapUtil::GetDistance(3.5f), 4);
  EXPECT_EQ(MapUtil::GetDistance(1234.49f), 1234);
  // The value is far beyond int, where a plain conversion would be undefined, so the result stops
  // at the largest int.
  EXPECT_EQ(MapUtil::GetDistance(1e20f), 2147483647);
}

TEST(MapUtilTest, TextsComeFromTheCurrentLanguage) {
  ProgressionWorld w;
  ASSERT_TRUE(w.Texts->LoadLanguageFromString("en", R"({"UI/Game/Distance": "{0}M", "UI/Map/Name_2": "Desert",
                                                        "UI/Map/Desc_2": "Dunes"})"));
  // Both inputs are exact ties and go to the even neighbour, 1234 and 1236, before the number
  // replaces {0} in the language text.
  EXPECT_EQ(MapUtil::GetDistanceText(1234.5f), "1234M");
  EXPECT_EQ(MapUtil::GetDistanceText(1235.5f), "1236M");
  EXPECT_EQ(MapUtil::GetMapName(2), "Desert");
  EXPECT_EQ(MapUtil::GetMapDesc(2), "Dunes");
}

// Every test gets its own world, already initialised, and so begins in the state right after a
// first launch.
class MapTest : public ::testing::Test {
 protected:
  MapTest() { w.InitData(); }
  ProgressionWorld w;
};

TEST_F(MapTest, FirstLaunchOwnsAndSelectsMapOne) {
  EXPECT_EQ(w.Settings->GetString("map_unlock_list"), "[1]");
  MapInfo* selected = w.Map->GetSelectedMapInfo();
  ASSERT_NE(selected, nullptr);
  // No selection has been stored yet; map 1 is what an absent map_selected falls back to.
  EXPECT_EQ(selected->Id, 1);
  EXPECT_TRUE(selected->IsUnlock);
  EXPECT_EQ(selected->NextLevelDistance, 100);
  EXPECT_EQ(selected->Level(), 1);
  EXPECT_EQ(w.Map->GetMapLevelDistance(), 200);

  std::vector<int> ids;
  for (const MapInfo* m : w.Map->GetAllMaps()) ids.push_back(m->Id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  const MapInfo* two = w.Map->GetAllMaps()[1];
  EXPECT_FALSE(two->IsUnlock);
  EXPECT_TRUE(two->HasBridge);
  EXPECT_FLOAT_EQ(two->Gravity, -3.5f);
  EXPECT_FLOAT_EQ(two->VehicleInitPos.y, 3.0f);
}

TEST_F(MapTest, StoredBestDistanceDrivesTheNextMilestoneAfterRelaunch) {
  w.Map->SetSelectedMapMaxDistance(150.0f);
  w.Reopen();
  w.Map->Init();
  // Init works the milestone out from the stored 150: past 100, so the next is 300. A map id
  // without a record gives 0.
  EXPECT_EQ(w.Map->GetMapNextLevelDistance(1), 300);
  EXPECT_EQ(w.Map->GetMapNextLevelDistance(99), 0);

  // A lower distance keeps the best; the in-memory raise during a run is discarded on re-read.
  w.Map->SetSelectedMapMaxDistance(120.0f);
  EXPECT_FLOAT_EQ(w.Settings->GetFloat("map_max_distance_1"), 150.0f);
  // The two Update calls change the in-memory record and leave the settings alone. The milestone
  // has to be read before GetSelectedMapInfo, because that call loads the stored 150 again and
  // sets the milestone back to 300.
  w.Map->UpdateSelectedMapMaxDistance(480.0f);
  w.Map->UpdateSelectedMapNextLevelDistance(480.0f);
  EXPECT_EQ(w.Map->GetMapNextLevelDistance(1), 500);
  const MapInfo* reread = w.Map->GetSelectedMapInfo();
  EXPECT_FLOAT_EQ(reread->MaxDistance, 150.0f);
  EXPECT_EQ(reread->NextLevelDistance, 300);

  // Raised in memory to d during the run, then d at the end: still stored.
  w.Map->UpdateSelectedMapMaxDistance(480.0f);
  w.Map->SetSelectedMapMaxDistance(480.0f);
  // The end-of-run distance must be compared with the stored best. Against the in-memory 480 it
  // would not be higher, and the record would never be written.
  EXPECT_FLOAT_EQ(w.Settings->GetFloat("map_max_distance_1"), 480.0f);
}

TEST_F(MapTest, UnlockAndSelect) {
  w.Map->Select(2);  // not owned
  w.Map->Select(42);  // unknown
  // Neither refused selection may leave a trace in the settings.
  EXPECT_FALSE(w.Settings->HasSetting("map_selected"));

  // 1500 gold from the start is not enough for 8000.
  EXPECT_FALSE(w.Map->UnlockMap(2));
  EXPECT_EQ(w.Currency->Get(CurrencyType::Gold, 1), 1500);
  EXPECT_EQ(w.Settings->GetString("map_unlock_list"), "[1]");
  EXPECT_FALSE(w.Map->UnlockMap(1)) << "already owned";
  EXPECT_FALSE(w.Map->UnlockMap(42));

  // Raises the gold to 8500. Map 2 takes 8000 and the balance ends at 0, so map 3 costs the other
  // 500.
  w.Currency->Add(CurrencyType::Gold, 7000, true, 1, false, 0);
  EXPECT_TRUE(w.Map->UnlockMap(3));
  EXPECT_TRUE(w.Map->UnlockMap(2));
  EXPECT_EQ(w.Currency->Get(CurrencyType::Gold, 1), 0);
  // The list keeps the order of purchase and isn't sorted by id.
  EXPECT_EQ(w.Settings->GetString("map_unlock_list"), "[1,3,2]");
  EXPECT_EQ(w.Map->GetSelectedMapInfo()->Id, 1) << "buying does not select";

  w.Map->Select(2);
  EXPECT_EQ(w.Settings->GetInt("map_selected"), 2);
  // Each map has its own milestones: map 2 starts at 150 with a spacing of 250, where map 1 has
  // 100 and 200.
  EXPECT_EQ(w.Map->GetSelectedMapInfo()->NextLevelDistance, 150);
  EXPECT_EQ(w.Map->GetMapLevelDistance(), 250);
}

TEST_F(MapTest, SelectedIdWithoutARecordGivesNoMap) {
  // Written straight to the settings, since Select refuses an id that isn't owned.
  w.Settings->SetInt("map_selected", 77);
  EXPECT_EQ(w.Map->GetSelectedMapInfo(), nullptr);
  EXPECT_EQ(w.Map->GetMapLevelDistance(), 0);
  w.Map->SetSelectedMapMaxDistance(500.0f);  // no record: nothing stored
  EXPECT_FALSE(w.Settings->HasSetting("map_max_distance_77"));
}

TEST_F(MapTest, TheSelectionFollowsEveryChangeOfTheStore) {
  w.Currency->Add(CurrencyType::Gold, 7000, true, 1, false, 0);
  ASSERT_TRUE(w.Map->UnlockMap(2));
  ASSERT_TRUE(w.Map->UnlockMap(3));
  // Read every frame of a record run; each way the stored selection can change shows at once.
  w.Map->UpdateSelectedMapMaxDistance(10.0f);
  EXPECT_EQ(w.Map->GetMapLevelDistance(), 200);
  w.Map->Select(2);
  EXPECT_EQ(w.Map->GetMapLevelDistance(), 250);
  // Bypasses Select, so the map component must notice a change made directly in the store.
  w.Settings->SetInt("map_selected", 3);
  w.Map->UpdateSelectedMapMaxDistance(20.0f);
  EXPECT_FLOAT_EQ(w.Map->GetMapInfo(3)->MaxDistance, 20.0f);
  // A group of writes undone at its end leaves the selection it had.
  EXPECT_FALSE(w.Settings->WriteTogether([&] {
    w.Map->Select(2);
    w.Map->UpdateSelectedMapMaxDistance(30.0f);
    return false;
  }));
  w.Map->UpdateSelectedMapMaxDistance(40.0f);
  EXPECT_FLOAT_EQ(w.Map->GetMapInfo(3)->MaxDistance, 40.0f);
  // Inside the group the selection was already 2, so the 30 went to map 2. Returning false
  // restores the stored selection to 3, but the distance held in memory isn't undone.
  EXPECT_FLOAT_EQ(w.Map->GetMapInfo(2)->MaxDistance, 30.0f);
  EXPECT_TRUE(w.Settings->RemoveSetting("map_selected"));
  w.Map->UpdateSelectedMapMaxDistance(50.0f);
  // With the setting removed, the selection falls back to map 1.
  EXPECT_FLOAT_EQ(w.Map->GetMapInfo(1)->MaxDistance, 50.0f);
}

}  // namespace
}  // namespace Velmora
