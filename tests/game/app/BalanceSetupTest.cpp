// `--part-levels`: the asked map and vehicle bought, every part at the asked level, and the gold
// granted for it taken back before the run, in the real program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/framework/datatable/DataTable.h"
#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"
#include "game/data/DRVehiclePartConfig.h"
#include "support/HeadlessRun.h"

using namespace Velmora;

namespace {

/// Levels of every part of `vehicleId`, each at level 1 or at its maximum, from the shipped table.
int LevelSum(int vehicleId, bool max) {
  vengine::DataTable<DRVehiclePartConfig> table;
  std::ifstream in(std::filesystem::path(VELMORA_GENERATED_ASSETS) / "DataTables" / "VehiclePartConfig.bytes",
                   std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(table.ParseBytes(bytes));
  int sum = 0;
  for (const auto& row : table.GetAllDataRows()) {
    if (row.VehicleId() == vehicleId) sum += max ? row.MaxLevel() : 1;
  }
  return sum;
}

nlohmann::json PlayOne(const std::string& levels, int map, int vehicle) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("velmora-balance-setup-" + std::to_string(::getpid()) + "-" + levels);
  std::filesystem::remove_all(dir);
  LaunchOptions options;
  options.headless = true;
  options.autopilot = true;
  options.summary = true;
  options.runs = 1;
  options.maxRunSeconds = 4.0f;
  options.dataDir = dir;
  options.language = "en";
  options.partLevels = levels;
  options.mapId = map;
  options.vehicleId = vehicle;
  const vengine::test::HeadlessRun run = vengine::test::PlayHeadless(options);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(run.status, 0);
  if (run.lines.empty()) {
    ADD_FAILURE() << "no run line in: " << run.out;
    return {};
  }
  return run.lines.front();
}

}  // namespace

TEST(BalanceSetupTest, TheFirstRunDrivesTheAskedVehicleAtTheAskedLevelsWithTheGrantTakenBack) {
  struct Case { const char* levels; int map, vehicle; bool max; };
  for (const Case c : {Case{"max", 2, 3, true}, Case{"stock", 3, 1, false}}) {
    SCOPED_TRACE(c.levels);
    const nlohmann::json line = PlayOne(c.levels, c.map, c.vehicle);
    ASSERT_FALSE(line.is_null());
    EXPECT_EQ(line["map"], c.map) << "even a new player's first run is on the asked map";
    EXPECT_EQ(line["vehicle"], c.vehicle);
    EXPECT_EQ(line["partLevels"], LevelSum(c.vehicle, c.max));
    // What is left is what the few seconds of road paid, not the purchase money.
    EXPECT_LE(line["balance"].get<int>(), line["gold"].get<int>() + 1000);
  }
}
