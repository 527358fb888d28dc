#pragma once
// `--part-levels stock|half|max`: a developer launch for balance measurements. Once the game's
// data is ready, the asked map and vehicle (--map, --vehicle) are bought and selected and every
// part of the vehicle to be driven is bought up to level 1, half its maximum or its maximum,
// all through the same purchases a player makes, paid with gold granted for the purpose; the
// balance is then taken back to 0, so the run's gold is what the road paid. The data dir's
// progress changes like a player's would.

#include <string>
#include <string_view>

namespace Velmora {

enum class PartLevelSetup { None = 0, Stock = 1, Half = 2, Max = 3 };

/// "stock", "half" or "max"; None for anything else.
PartLevelSetup ParsePartLevelSetup(std::string_view text);

struct BalanceSetupResult {
  bool ok = false;
  std::string error;  // what could not be done, naming the map, vehicle or part
};

/// Needs the map, vehicle and currency components initialised. Ids of 0 keep the selection.
BalanceSetupResult ApplyBalanceSetup(PartLevelSetup setup, int mapId, int vehicleId);

}  // namespace Velmora
