#pragma once
// Run-time record of one upgradable part of a vehicle: its row's numbers plus the bought level,
// the level in use and the price of the next upgrade.

#include <string>
#include <vector>

#include "game/app/GameEnums.h"

namespace Velmora {

struct VehiclePartInfo {
  int Id = 0;
  int VehicleId = 0;
  /// Localisation keys of the name and the description; the icon name ("VehiclePart/" + it).
  std::string PartName, PartDesc, PartIcon;
  Velmora::VehiclePartType VehiclePartType = Velmora::VehiclePartType::Engine;
  /// Price factor of upgrades.
  float UpgradeFactor = 0.0f;
  /// Bought level, 1 .. MaxLevel.
  int Level = 1;
  /// Level in use, 1 .. Level: the one the physics follows.
  int UsedLevel = 1;
  int MaxLevel = 2;
  /// Gold price of the next upgrade.
  int UpgradeGold = 0;
  /// The next upgrade of this part is free (the rewarded-ad offer).
  bool IsFreeUpgraded = false;
  /// The row's parameters: a (level-1 value, max-level value) pair or a per-wheel array.
  std::vector<float> Param1, Param2, Param3, Param4, Param5;
};

}  // namespace Velmora
