// The failure dialog on the real start scene: a broken data table stops the start-up with the
// dialog on screen; once the file is good again, Retry loads it and the start-up goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/framework/ResourceComponent.h"
#include "game/app/AppComponent.h"
#include "game/app/StartScene.h"
#include "game/app/StartupFailure.h"
#include "game/ui/FailureDialog.h"
#include "game/ui/widgets/LoadingPage.h"
#include "support/ScratchDir.h"

using namespace Velmora;

TEST(FailureDialogFlowTest, RetryReloadsTheTableThePreloadStillWaitsFor) {
  const vengine::test::ScratchDir scratch("velmora-uifw-retry");
  const std::filesystem::path dir = scratch.Path();
  const auto overrides = dir / "assets";
  std::filesystem::create_directories(overrides / "DataTables");
  std::ofstream(overrides / "DataTables" / "MapConfig.bytes", std::ios::binary) << "\x05\x01";
  AppComponent::SetDeterministic(true);
  StartupFailure::Clear();
  std::vector<std::string> entered;
  {
    vengine::World world;
    LaunchOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    StartScene::Build(world, options, [&](std::string_view name) { entered.emplace_back(name); });
    auto* resources = world.FindObjectOfType<vengine::ResourceComponent>();
    auto roots = resources->assetRoots();
    roots.insert(roots.begin(), overrides);
    resources->SetAssetRoots(roots);
    auto* dialog = world.FindObjectOfType<FailureDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(world.FindObjectOfType<LoadingPage>(), nullptr);  // the start scene shows the loading page

    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60);
    ASSERT_TRUE(StartupFailure::HasFailed());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(entered.back(), "ProcedurePreload");

    std::filesystem::remove(overrides / "DataTables" / "MapConfig.bytes");
    dialog->Retry();
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60);
    EXPECT_FALSE(StartupFailure::HasFailed());
    EXPECT_FALSE(dialog->IsShown());
  }
  EXPECT_NE(std::find(entered.begin(), entered.end(), "ProcedureInitData"), entered.end());
  StartupFailure::Clear();
  std::filesystem::remove_all(dir);
}
