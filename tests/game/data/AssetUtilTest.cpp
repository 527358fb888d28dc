/*
 * Pins the asset paths and load priorities as literal values, so a change to a folder, an
 * extension or a number shows up here. Each path is a fixed folder, the given name and an
 * extension; slashes inside the name are kept and become subfolders.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/app/AssetUtil.h"

namespace Velmora {
namespace {

TEST(AssetUtilTest, AssetNames) {
  // The flag picks the extension: true gives .bytes for tables and .png for sprites, false gives
  // .txt and .jpg.
  EXPECT_EQ(AssetUtil::GetDataTableAsset("MapConfig", true), "Assets/Project/DataTables/MapConfig.bytes");
  EXPECT_EQ(AssetUtil::GetDataTableAsset("MapConfig", false), "Assets/Project/DataTables/MapConfig.txt");
  EXPECT_EQ(AssetUtil::GetSceneAsset("Game"), "Assets/Project/Scenes/Game.scene");
  EXPECT_EQ(AssetUtil::GetMusicAsset("bgm"), "Assets/Project/Audio/Music/bgm.ogg");
  EXPECT_EQ(AssetUtil::GetSoundAsset("coin"), "Assets/Project/Audio/Sound/coin.ogg");
  EXPECT_EQ(AssetUtil::GetUISoundAsset("click"), "Assets/Project/Audio/UISound/click.ogg");
  EXPECT_EQ(AssetUtil::GetTemplateAsset("Env/Map_1/Ground_2"), "Assets/Project/Templates/Env/Map_1/Ground_2.json");
  EXPECT_EQ(AssetUtil::GetUIFormAsset("MainView"), "Assets/Project/UI/MainView.json");
  EXPECT_EQ(AssetUtil::GetGameSceneSprite("sky", true), "Assets/Project/Sprites/GameScreen/sky.png");
  EXPECT_EQ(AssetUtil::GetGameSceneSprite("sky", false), "Assets/Project/Sprites/GameScreen/sky.jpg");
  EXPECT_EQ(AssetUtil::GetDynamicSpriteAsset("Vehicle/Jeep", true), "Assets/Project/Sprites/Dynamic/Vehicle/Jeep.png");
  EXPECT_EQ(AssetUtil::GetDynamicSpriteAsset("Vehicle/Jeep", false), "Assets/Project/Sprites/Dynamic/Vehicle/Jeep.jpg");
  const auto names = AssetUtil::GetDataTableNames();
  // Comparing whole vectors fixes the order and number of the table names as well as their
  // spelling.
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
            (std::vector<std::string_view>{"GlobalConfig", "VehicleConfig", "VehiclePartConfig", "MapConfig",
                                           "VehicleBreakPartConfig"}));
  EXPECT_EQ(AssetPriority::DataTableAsset, 100);
  EXPECT_EQ(AssetPriority::VehicleAsset, 80);
  EXPECT_EQ(AssetPriority::SceneAsset, 0);
}

}  // namespace
}  // namespace Velmora
