// The start-up procedures build the catalogues from the shipped tables in the binary form the
// game loads: a new player ends up owning map 1 and the default vehicles with the starting gold.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ProgressionTestWorld.h"
#include "engine/framework/LocalizationComponent.h"
#include "game/app/AppComponent.h"
#include "game/app/LaunchOptions.h"
#include "game/app/StartScene.h"
#include "game/data/MapUtil.h"

namespace Velmora {
namespace {

TEST(ProgressionStartupTest, FirstLaunchSeedsTheCatalogues) {
  // The folder and the list of procedures are declared outside the inner block, so they outlive
  // the world that uses them.
  testing::ScratchFolder data;
  std::vector<std::string> entered;
  AppComponent::SetDeterministic(true);
  {
    vengine::World world;
    LaunchOptions options;
    options.headless = true;
    options.dataDir = data.Path();
    options.language = "zh";
    StartScene::Build(world, options, [&](std::string_view name) { entered.emplace_back(name); });
    // True once ProcedureInitData has been entered and a later procedure has followed it, which
    // means its work is finished.
    const auto passedInitData = [&] {
      return std::find(entered.begin(), entered.end(), "ProcedureInitData") != entered.end() &&
             entered.back() != "ProcedureInitData";
    };
    // The limit of 3000 frames is 50 simulated seconds, so a start-up that gets stuck ends in a
    // failure listing the procedures it reached.
    for (int frame = 0; frame < 3000 && !passedInitData(); ++frame) world.Tick(1.0f / 60.0f);
    ASSERT_TRUE(passedInitData()) << "procedures entered: " << ::testing::PrintToString(entered);

    ASSERT_NE(GameEntry::Currency, nullptr);
    EXPECT_EQ(GameEntry::Currency->Get(CurrencyType::Gold, 1), 1500);
    EXPECT_EQ(GameEntry::Currency->Get(CurrencyType::Gem, 1), 10);
    ASSERT_NE(GameEntry::Map->GetSelectedMapInfo(), nullptr);
    EXPECT_EQ(GameEntry::Map->GetSelectedMapInfo()->Id, 1);
    // A lower bound, so that adding maps to the table doesn't break the test.
    EXPECT_GE(GameEntry::Map->GetAllMaps().size(), 5u);
    VehicleInfo* selected = GameEntry::Vehicle->GetSelectedVehicle();
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->IsDefault);
    EXPECT_NE(GameEntry::Vehicle->PrepareVehicle(*selected), nullptr);
    EXPECT_FALSE(GameEntry::Game->IsFirstInstall());
    // The Chinese name shows that the language option reached the texts.
    EXPECT_EQ(MapUtil::GetMapName(3), "月球");
    GameEntry::Setting->Save();
  }
  // Runs after the block has destroyed the world, so the shared entry points don't carry over into
  // the next test.
  GameEntry::ResetForTests();
  AppComponent::SetDeterministic(false);
}

}  // namespace
}  // namespace Velmora
