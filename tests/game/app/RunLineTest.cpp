// The run line of a headless autopilot launch tells what the road paid and what the garage cost:
// a player who has been through the first run buys the vehicle asked for with --vehicle.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/HeadlessRun.h"
#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"

using namespace Velmora;

namespace {

std::string ProcedureName() {
  auto* p = GameEntry::Procedure ? GameEntry::Procedure->CurrentProcedure() : nullptr;
  return p ? p->Name() : "";
}

// The first run played and left, then `gold` in the purse.
void PrepareReturningPlayer(const std::filesystem::path& dir, int gold) {
  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir;
  options.language = "en";
  GameApp app(options);
  ASSERT_TRUE(app.Init());
  auto run = [] { return GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr; };
  for (int i = 0; i < 900 && !(run() && run()->State() == GameState::Started); ++i) app.Frame();
  ASSERT_TRUE(run());
  run()->InterruptedGame();
  for (int i = 0; i < 600 && ProcedureName() != "ProcedureMain"; ++i) app.Frame();
  ASSERT_EQ(ProcedureName(), "ProcedureMain");
  GameEntry::Currency->Add(CurrencyType::Gold, gold, false, 1, true, 0);
}

}  // namespace

TEST(RunLineTest, TheAskedVehicleIsSpentBeforeTheRunAndThePickUpsAreCounted) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmora-run-line-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  PrepareReturningPlayer(dir, 30000);
  LaunchOptions options;
  options.headless = true;
  options.autopilot = true;
  options.summary = true;
  options.runs = 1;
  options.maxRunSeconds = 30.0f;
  options.vehicleId = 3;  // the Monster Truck, 30000 gold
  options.dataDir = dir;
  options.language = "en";
  const vengine::test::HeadlessRun run = vengine::test::PlayHeadless(options);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.status, 0);
  ASSERT_FALSE(run.lines.empty()) << run.out;
  const nlohmann::json& line = run.lines.back();
  SCOPED_TRACE(line.dump());
  EXPECT_EQ(line["vehicle"], 3);
  EXPECT_EQ(line["spentBefore"], 30000) << "the truck bought for the launch";
  EXPECT_EQ(line["reason"], "time_limit");
  EXPECT_GT(line["pickedGold"].get<int>(), 0);
  EXPECT_GE(line["fuelCans"].get<int>(), 1);
  EXPECT_EQ(line["gems"], 0) << "no placer lays gems";
  EXPECT_LE(line["pickedGold"].get<int>(), line["gold"].get<int>()) << "the run's gold holds the coins";
}
