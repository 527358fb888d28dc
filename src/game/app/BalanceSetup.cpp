/*
 * Buys a known starting state for a measuring run: gold is granted first, then the map, the
 * vehicle and its parts are paid from it, and the first refusal ends the work. Once the gold is
 * granted, every way out passes through one closure that empties the balance and fills the result.
 */
#include "game/app/BalanceSetup.h"

#include <fmt/format.h>

#include "game/app/GameEntry.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/VehicleComponent.h"

namespace Velmora {

PartLevelSetup ParsePartLevelSetup(std::string_view text) {
  if (text == "stock") return PartLevelSetup::Stock;
  if (text == "half") return PartLevelSetup::Half;
  if (text == "max") return PartLevelSetup::Max;
  return PartLevelSetup::None;
}

namespace {

int TargetLevel(PartLevelSetup setup, int maxLevel) {
  switch (setup) {
    // Rounds up, so a maximum of 5 gives 3, a maximum of 4 gives 2 and a maximum of 1 still gives
    // 1.
    case PartLevelSetup::Half: return (maxLevel + 1) / 2;
    case PartLevelSetup::Max: return maxLevel;
    default: return 1;
  }
}

// Enough for every purchase of the shipped tables many times over, well inside an int.
constexpr int kGrant = 400'000'000;

}  // namespace

BalanceSetupResult ApplyBalanceSetup(PartLevelSetup setup, int mapId, int vehicleId) {
  BalanceSetupResult r;
  CurrencyComponent* currency = GameEntry::Currency;
  MapComponent* maps = GameEntry::Map;
  VehicleComponent* vehicles = GameEntry::Vehicle;
  if (setup == PartLevelSetup::None || !currency || !maps || !vehicles) {
    r.error = "the game's data is not ready";
    return r;
  }
  currency->Add(CurrencyType::Gold, kGrant, false);
  // An empty error means success. The whole gold balance goes, including what was held before the
  // grant, while purchases made before a failure stay.
  auto finish = [&](std::string error) {
    const int left = currency->Get(CurrencyType::Gold);
    if (left > 0) currency->Sub(CurrencyType::Gold, left);
    r.ok = error.empty();
    r.error = std::move(error);
    return r;
  };
  if (mapId > 0) {
    MapInfo* map = maps->GetMapInfo(mapId);
    if (!map) return finish(fmt::format("there is no map {}", mapId));
    if (!map->IsUnlock && !maps->UnlockMap(mapId)) return finish(fmt::format("map {} could not be bought", mapId));
    maps->Select(mapId);
  }
  if (vehicleId > 0) {
    if (!vehicles->GetVehicle(vehicleId)) return finish(fmt::format("there is no vehicle {}", vehicleId));
    if (!vehicles->IsUnlock(vehicleId) && !vehicles->UnlockVehicle(vehicleId)) {
      return finish(fmt::format("vehicle {} could not be bought", vehicleId));
    }
    vehicles->Select(vehicleId);
  }
  // Read after the selection above, so a vehicle id of 0 upgrades whichever vehicle was already
  // selected.
  const VehicleInfo* driven = vehicles->GetSelectedVehicle();
  if (!driven) return finish("no vehicle is owned");
  const int id = driven->Id;
  for (const VehiclePartInfo& part : vehicles->GetVehiclePartList(id, false)) {
    const int target = TargetLevel(setup, part.MaxLevel);
    // Levels are bought one by one: from level 2 with a target of 5, three upgrades run. A part
    // already at or above the target is left alone.
    for (int level = part.Level; level < target; ++level) {
      if (!vehicles->UpgradeLevel(id, part.Id)) {
        return finish(fmt::format("vehicle {} part {}: the upgrade to level {} was refused", id, part.Id, level + 1));
      }
    }
  }
  return finish({});
}

}  // namespace Velmora
