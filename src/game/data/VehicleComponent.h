#pragma once
// The garage: the vehicles built from the vehicle and part tables, which ones the player owns,
// the selected one, the level of every part, upgrade prices, the free upgrade offered after a
// rewarded-ad cool-down, and PrepareVehicle, which turns part levels into the physics
// parameters of a run. It also keeps the breakable pieces of the selected vehicle.
//
// Settings keys (each change is written at once):
//   "vehicle_unlock_list"                   owned vehicle ids
//   "vehicle_selected"                      selected id (absent: the first owned id)
//   "vehicle_part_level_{0}_{1}"            bought level of part {1} of vehicle {0} (absent: 1)
//   "vehicle_part_used_level_{0}_{1}"       level in use (absent: 1)
//   "vehicle_ad_upgrade_ran"                index of the part offered for a free upgrade
//
// [SECTION] Catalogue and selection
// [SECTION] Levels and prices
// [SECTION] Physics parameters of a run

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/framework/FrameworkComponent.h"
#include "game/data/VehicleBreakPartInfo.h"
#include "game/data/VehicleData.h"
#include "game/data/VehicleInfo.h"

namespace Velmora {

class VehicleComponent : public vengine::FrameworkComponent {
 public:
  static constexpr const char* UnlockListKey = "vehicle_unlock_list";
  static constexpr const char* SelectedKey = "vehicle_selected";
  static constexpr const char* AdUpgradeIndexKey = "vehicle_ad_upgrade_ran";
  static std::string PartLevelKey(int vehicleId, int partId);
  static std::string PartUsedLevelKey(int vehicleId, int partId);

  /// Used by the vehicle entity when a pedal held against the spin reverses it in the air. Gentle
  /// enough that leaving a crest with a pedal held does not kick the nose over (the steep first
  /// hills of the Mountain threw the stock Jeep on its back), strong enough to save a landing.
  float AngularVelocityCoef = 0.6f;
  float AngularVelocityBenchmark = 30.0f;

  /// Seeds the draw of the part offered for a free upgrade (the program passes --seed; 1 until
  /// then). Reseeding restarts the sequence; a 64-bit seed is folded to 32 bits.
  static void SetRandomSeed(std::uint64_t seed);

  // [SECTION] Catalogue and selection

  /// Builds every record; default vehicles are always owned. Called once by ProcedureInitData.
  void Init();
  /// Every record, Order highest first (ties in table order).
  std::vector<VehicleInfo*> GetAllVehicles();
  /// The record after refreshing its free-upgrade offer; null for an unknown id.
  VehicleInfo* GetVehicle(int vehicleId);
  /// Null when nothing is owned; otherwise GetVehicle of the stored selection, defaulting to the
  /// first owned id.
  VehicleInfo* GetSelectedVehicle();
  /// Selects an owned vehicle and rebuilds BreakableParts for it; otherwise nothing.
  void Select(int vehicleId);
  /// Owned; false for an unknown id.
  bool IsUnlock(int vehicleId) const;
  /// Unknown or owned: false. UnlockType 1 charges UnlockGold (too little gold: false, nothing
  /// changes); other types are unlocked after a rewarded ad by the caller and charge nothing.
  /// Success stores the owned list, selects the vehicle and fires VehicleUnlockedEventArgs. The
  /// price, the list and the selection are one write: refused, nothing changes and no event fires.
  bool UnlockVehicle(int vehicleId);
  /// The owned ids, in the order they were added.
  const std::vector<int>& UnlockList() const { return _unlockList; }

  // [SECTION] Levels and prices

  /// Buys one level of a part: false (nothing charged) for an unknown vehicle or part, a part at
  /// MaxLevel, or too little gold. A free offer costs nothing and restarts the ad cool-down,
  /// unless `payWithGold` is set: then the price is paid and the offer is left standing.
  /// Success raises level and level in use, stores both, fires VehicleUpgradedEventArgs and, on
  /// a default vehicle's first upgrade of a part, completes the upgrade tutorial. The price and
  /// the levels are one write: when the store refuses it, false, nothing changes, no event.
  bool UpgradeLevel(int vehicleId, int vehiclePartId, bool payWithGold = false);
  /// Level in use + 1 when below the bought level; stored. No event.
  void UsedLevelUp(int vehicleId, int vehiclePartId);
  /// Level in use − 1 when at least 2; stored. No event.
  void UsedLevelDown(int vehicleId, int vehiclePartId);
  int GetVehiclePartLevel(int vehicleId, int vehiclePartId) const;
  int GetVehiclePartUsedLevel(int vehicleId, int vehiclePartId) const;
  /// Price of going from `level` to level + 1: ⌈((L + 1)·(L + 1))·1000·f⌉ in 32-bit floats,
  /// saturating at the int range.
  static int GetVehiclePartUpgradeGold(int level, float factor);
  /// Part records of a vehicle in table order; with `isGuide` the first part's first upgrade
  /// (at level 1) is free.
  std::vector<VehiclePartInfo> GetVehiclePartList(int vehicleId, bool isGuide) const;
  /// GM action: every part of the selected vehicle to MaxLevel (level and level in use).
  void UpgradeFullLevelForCurrentVehicleInGM();

  /// Rebuilds BreakableParts from the breakable-part rows of `vehicleId`, by id ascending.
  void InitBreakParts(int vehicleId);
  const std::vector<VehicleBreakPartInfo>& BreakableParts() const { return _breakableParts; }

  // [SECTION] Physics parameters of a run

  /// The physics parameters of a run at the parts' levels in use. Null (with an error naming
  /// the vehicle, part and parameter) when an interpolated parameter has fewer than two values
  /// or a part's MaxLevel is below 2.
  std::shared_ptr<VehicleData> PrepareVehicle(const VehicleInfo& vehicleInfo) const;
  /// The value of a (level-1, max-level) pair at `usedLevel`:
  /// P[0] + (P[1] − P[0]) / (maxLevel − 1) × (usedLevel − 1) in 32-bit floats, in that order.
  /// Nothing for fewer than two values or maxLevel < 2.
  static std::optional<float> GetLevelValue(const std::vector<float>& param, int maxLevel, int usedLevel);

 private:
  void RefreshFreeUpgradeOffer(VehicleInfo& info);
  int FirstOwnedId() const;
  int StoredSelectedId() const;
  bool StoreLevels(const VehiclePartInfo& part) const;
  static std::mt19937& Random();
  static int DrawIndex(int count);

  std::map<int, VehicleInfo> _vehicles;
  std::vector<int> _unlockList;
  std::vector<VehicleBreakPartInfo> _breakableParts;
};

}  // namespace Velmora
