#pragma once
// Run-time record of one vehicle of the garage: its row's numbers, whether the player owns it,
// and its upgradable parts in part-table order.

#include <string>
#include <vector>

#include "game/data/VehiclePartInfo.h"

namespace Velmora {

struct VehicleInfo {
  int Id = 0;
  /// Localisation keys of the name and the description.
  std::string Name, Desc;
  /// Template and icon name ("Vehicle/" + it).
  std::string TemplateName;
  /// 1: bought with gold; any other value: unlocked by a rewarded ad.
  int UnlockType = 1;
  int UnlockGold = 0;
  /// Owned by the player.
  bool IsUnlock = false;
  /// Thrown in from the top-left corner on map 1 instead of being dropped.
  bool IsThrowIn = false;
  float Fuel = 0.0f;
  float FuelConsumptionPerSecond = 0.0f;
  std::vector<float> TransmissionCoefficients;
  float DownForce = 0.0f;
  float MotorSpeedAcceleration = 0.0f;
  float SuspensionAnchor = 0.0f;
  std::vector<float> SuspensionAngle, WheelSize, WheelMass;
  std::vector<VehiclePartInfo> VehiclePartList;
  /// Garage position; higher comes first.
  int Order = 0;
  float Scale = 1.0f;
  /// Owned from the start.
  bool IsDefault = false;

  /// The part with this id, or null.
  VehiclePartInfo* FindPart(int partId);
  const VehiclePartInfo* FindPart(int partId) const;
  /// The sum of the bought levels of every part.
  int SumOfLevels() const;
};

}  // namespace Velmora
