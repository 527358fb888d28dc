/*
 * Holds the vehicle catalogue and carries out selection, purchases, part upgrades and the setup of
 * a vehicle for a run. Init joins the table rows with the stored ownership and levels into
 * _vehicles, and the other methods work on those records. A purchase builds the new state on a
 * copy, stores it in the same write as the payment, and only then updates memory and fires its
 * event. PrepareVehicle turns the used levels of a record into physics values. _breakableParts is
 * rebuilt when Init, Select or a vehicle purchase sets the selection.
 */
#include "game/data/VehicleComponent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/framework/DataTableComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"
#include "game/app/events/GameEvents.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/DRVehicleBreakPartConfig.h"
#include "game/data/DRVehicleConfig.h"
#include "game/data/DRVehiclePartConfig.h"
#include "game/data/GameComponent.h"
#include "game/data/GuideComponent.h"

namespace Velmora {

namespace {
constexpr std::string_view LogTag = "Vehicle";

// Hands pooled event arguments to the event component, or returns them to the pool when there is
// none, so that they do not leak.
template <typename Args>
void FireQueued(VehicleComponent* sender, Args* args) {
  if (GameEntry::Event) {
    GameEntry::Event->Fire(sender, args);
  } else {
    vengine::ReferencePool::Release(args);
  }
}

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Rounds up and clamps to the int range: 2250.5 gives 2251. NaN is tested before the limits
// because it fails both comparisons and would reach the cast, which is undefined for it.
int SaturatedCeil(float value) {
  const double rounded = std::ceil(static_cast<double>(value));
  if (std::isnan(rounded)) return 0;
  if (rounded >= 2147483647.0) return 2147483647;
  if (rounded <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(rounded);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys and the random source

std::string VehicleComponent::PartLevelKey(int vehicleId, int partId) {
  // The separator keeps pairs such as (1, 12) and (11, 2) apart. Changing this format would leave
  // the levels already stored under keys that are no longer read.
  return fmt::format("vehicle_part_level_{}_{}", vehicleId, partId);
}

std::string VehicleComponent::PartUsedLevelKey(int vehicleId, int partId) {
  return fmt::format("vehicle_part_used_level_{}_{}", vehicleId, partId);
}

std::mt19937& VehicleComponent::Random() {
  // The fixed seed makes each process draw the same sequence until SetRandomSeed is called. The
  // generator is shared by all instances.
  static std::mt19937 generator(1u);
  return generator;
}

void VehicleComponent::SetRandomSeed(std::uint64_t seed) {
  // The generator is seeded with 32 bits, so the upper half is folded into the lower one and both
  // halves of the seed count.
  Random().seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
}

// Needs a count above 0, since both remainders divide by it; the caller checks this.
int VehicleComponent::DrawIndex(int count) {
  // Uniform in [0, count) without modulo bias, and the same sequence on every platform.
  const std::uint64_t range = std::uint64_t{1} << 32;
  // The largest multiple of count that fits in 2^32; draws at or above it are repeated. For count
  // 3 the limit is 4294967295, so one value is rejected and each of the three results keeps
  // 1431655765 draws.
  const std::uint64_t limit = range - range % static_cast<std::uint64_t>(count);
  std::uint64_t draw = 0;
  do {
    draw = Random()();
  } while (draw >= limit);
  return static_cast<int>(draw % static_cast<std::uint64_t>(count));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Catalogue and selection

void VehicleComponent::Init() {
  _vehicles.clear();
  _breakableParts.clear();
  auto* settings = GameEntry::Setting;
  const vengine::DataTable<DRVehicleConfig>* table =
      GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DRVehicleConfig>() : nullptr;
  if (!table) VelmoraLogger::LogError(LogTag, "Init: the VehicleConfig table is not loaded; no vehicle is available.");

  std::optional<std::vector<int>> stored;
  if (settings) stored = settings->GetObject<std::vector<int>>(UnlockListKey);
  _unlockList = stored ? *stored : std::vector<int>{};
  // A list that is there but cannot be read plays as the default vehicles and is kept as it is
  // until the player unlocks one: it may hold more than the defaults do.
  const bool keepStored = settings && !stored && settings->HasSetting(UnlockListKey);
  if (keepStored) {
    VelmoraLogger::LogWarning(LogTag, fmt::format("Init: '{}' cannot be read; the default vehicles are owned this "
                                                  "session and the stored list is kept until a vehicle is unlocked.",
                                                  UnlockListKey));
  }

  if (table) {
    for (const DRVehicleConfig& row : table->GetAllDataRows()) {
      const bool isDefault = row.IsUnlock() == 1;
      // Default vehicles join the owned list even when a stored list lacks them, so a row newly
      // marked as default is owned after the next Init. When a stored list was read, the addition
      // stays in memory until a purchase stores the whole list.
      if (isDefault && !Contains(_unlockList, row.Id())) _unlockList.push_back(row.Id());
      VehicleInfo info;
      info.Id = row.Id();
      info.Name = row.VehicleName();
      info.Desc = row.VehicleDesc();
      info.TemplateName = row.TemplateName();
      info.UnlockType = row.UnlockType();
      info.UnlockGold = row.UnlockGold();
      // Has to come after the line that adds the defaults; otherwise a default vehicle would be
      // locked on the first launch.
      info.IsUnlock = Contains(_unlockList, row.Id());
      info.IsThrowIn = row.IsThrowIn() == 1;
      info.Fuel = row.Fuel();
      info.FuelConsumptionPerSecond = row.FuelConsumptionPerSecond();
      info.TransmissionCoefficients = row.TransmissionCoefficients();
      info.DownForce = row.DownForce();
      info.MotorSpeedAcceleration = row.MotorSpeedAcceleration();
      info.SuspensionAnchor = row.SuspensionAnchor();
      info.SuspensionAngle = row.SuspensionAngle();
      info.WheelSize = row.WheelSize();
      info.WheelMass = row.WheelMass();
      info.VehiclePartList = GetVehiclePartList(row.Id(), isDefault);
      info.Order = row.Order();
      info.Scale = row.Scale();
      info.IsDefault = isDefault;
      _vehicles[info.Id] = std::move(info);
    }
    if (_unlockList.empty()) VelmoraLogger::LogError(LogTag, "Init: no vehicle is a default one; nothing is owned.");
  }
  // Only an absent key gets the default list. An empty list is not stored, so a first launch
  // without the table leaves the key absent for the next one.
  if (settings && !stored && !keepStored && !_unlockList.empty()) settings->SetObject(UnlockListKey, _unlockList);
  // Comes last because the fallback selection is the first owned id, which is known only when the
  // list is complete.
  InitBreakParts(StoredSelectedId());
}

int VehicleComponent::FirstOwnedId() const { return _unlockList.empty() ? 0 : _unlockList.front(); }

int VehicleComponent::StoredSelectedId() const {
  // The stored id is returned as it is, without a check that it is owned or still in the table;
  // the lookup in GetVehicle gives null when its record is missing.
  return GameEntry::Setting ? GameEntry::Setting->GetInt(SelectedKey, FirstOwnedId()) : FirstOwnedId();
}

std::vector<VehicleInfo*> VehicleComponent::GetAllVehicles() {
  std::vector<VehicleInfo*> all;
  all.reserve(_vehicles.size());
  // Table order first, so that equal Orders keep it.
  if (const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DRVehicleConfig>() : nullptr) {
    for (const auto& row : table->GetAllDataRows()) {
      if (auto it = _vehicles.find(row.Id()); it != _vehicles.end()) all.push_back(&it->second);
    }
  }
  // The counts differ when the table is not there or its rows do not match the records. The list
  // then starts from ids ascending, so that no vehicle is left out.
  if (all.size() != _vehicles.size()) {
    all.clear();
    for (auto& [id, info] : _vehicles) all.push_back(&info);
  }
  // A higher Order comes first. The sort has to be a stable one to keep the starting order among
  // equals.
  std::stable_sort(all.begin(), all.end(), [](const VehicleInfo* a, const VehicleInfo* b) { return a->Order > b->Order; });
  return all;
}

VehicleInfo* VehicleComponent::GetVehicle(int vehicleId) {
  const auto it = _vehicles.find(vehicleId);
  if (it == _vehicles.end()) return nullptr;
  // This lookup has a side effect: it may draw a free-upgrade offer and store it. UnlockVehicle,
  // UpgradeLevel and the used-level methods search _vehicles directly and leave the offer alone.
  RefreshFreeUpgradeOffer(it->second);
  return &it->second;
}

void VehicleComponent::RefreshFreeUpgradeOffer(VehicleInfo& info) {
  // An offer needs the finished upgrade guide and the game component's time check. When either is
  // lacking the method returns without touching the flags, so one set earlier stays set.
  if (!GameEntry::Guide || !GameEntry::Guide->IsCompleted(GuidePart::UpgradeGuide)) return;
  if (!GameEntry::Game || !GameEntry::Game->CheckAdRewardTime(AdTimeScene::FreeUpgrade)) return;
  auto* settings = GameEntry::Setting;
  if (!settings) return;
  const int count = static_cast<int>(info.VehiclePartList.size());
  int index = -1;
  // A stored index is reused, so opening the vehicle again does not draw another part. A new draw
  // covers the parts of the vehicle being looked up at that moment, from 0 to count - 1.
  if (settings->HasSetting(AdUpgradeIndexKey)) {
    index = settings->GetInt(AdUpgradeIndexKey, -1);
  } else if (count > 0) {
    index = DrawIndex(count);
    settings->SetInt(AdUpgradeIndexKey, index);
  }
  // The stored index holds for whichever vehicle is shown until the free upgrade is used; on a
  // vehicle with fewer parts it flags none.
  for (int i = 0; i < count; ++i) info.VehiclePartList[static_cast<std::size_t>(i)].IsFreeUpgraded = i == index;
}

VehicleInfo* VehicleComponent::GetSelectedVehicle() {
  if (_unlockList.empty()) return nullptr;
  return GetVehicle(StoredSelectedId());
}

void VehicleComponent::Select(int vehicleId) {
  if (!IsUnlock(vehicleId)) return;
  if (GameEntry::Setting) GameEntry::Setting->SetInt(SelectedKey, vehicleId);
  // The break pieces belong to the selected vehicle, so they are reloaded with each change of
  // selection.
  InitBreakParts(vehicleId);
}

bool VehicleComponent::IsUnlock(int vehicleId) const {
  // Both tests are needed: an owned id whose row has left the table does not count as unlocked,
  // although it stays in _unlockList and is stored again with the next purchase.
  return _vehicles.contains(vehicleId) && Contains(_unlockList, vehicleId);
}

bool VehicleComponent::UnlockVehicle(int vehicleId) {
  const auto it = _vehicles.find(vehicleId);
  if (it == _vehicles.end() || IsUnlock(vehicleId)) return false;
  VehicleInfo& info = it->second;
  auto* settings = GameEntry::Setting;
  if (!settings) return false;
  std::vector<int> owned = _unlockList;
  owned.push_back(vehicleId);
  // Runs inside the payment or the grouped write. A refused list skips the selection, and the
  // false result makes the whole purchase fail.
  const auto storeWhatItBuys = [&] {
    return settings->SetObject(UnlockListKey, owned) && settings->SetInt(SelectedKey, vehicleId);
  };
  // Only UnlockType 1 costs gold. Any other type is granted without a charge, but its two settings
  // still go through one grouped write.
  const bool bought = info.UnlockType == 1
                          ? GameEntry::Currency &&
                                GameEntry::Currency->Sub(CurrencyType::Gold, info.UnlockGold, 1, storeWhatItBuys)
                          : settings->WriteTogether(storeWhatItBuys);
  if (!bought) return false;
  _unlockList = std::move(owned);
  info.IsUnlock = true;
  InitBreakParts(vehicleId);
  // Fired after the members are updated, so a listener that asks this component finds the vehicle
  // owned and its break pieces loaded.
  FireQueued(this, VLM::VehicleUnlockedEventArgs::Create(vehicleId));
  return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Levels and prices

int VehicleComponent::GetVehiclePartUpgradeGold(int level, float factor) {
  // Price of the step up from this level: (level + 1)² × 1000 × factor, rounded up. Level 1 with
  // factor 1.5 gives 4 × 1000 × 1.5 = 6000. The products stay in 32-bit floats, since another
  // precision could round up to a different amount of gold.
  const float next = static_cast<float>(level) + 1.0f;
  const float squared = next * next;
  const float base = squared * 1000.0f;
  return SaturatedCeil(base * factor);
}

int VehicleComponent::GetVehiclePartLevel(int vehicleId, int vehiclePartId) const {
  // An absent key means level 1, so a part that was never upgraded needs no entry.
  return GameEntry::Setting ? GameEntry::Setting->GetInt(PartLevelKey(vehicleId, vehiclePartId), 1) : 1;
}

int VehicleComponent::GetVehiclePartUsedLevel(int vehicleId, int vehiclePartId) const {
  return GameEntry::Setting ? GameEntry::Setting->GetInt(PartUsedLevelKey(vehicleId, vehiclePartId), 1) : 1;
}

std::vector<VehiclePartInfo> VehicleComponent::GetVehiclePartList(int vehicleId, bool isGuide) const {
  std::vector<VehiclePartInfo> parts;
  const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DRVehiclePartConfig>() : nullptr;
  if (!table) return parts;
  for (const DRVehiclePartConfig* row :
       table->GetDataRows([vehicleId](const DRVehiclePartConfig& r) { return r.VehicleId() == vehicleId; })) {
    VehiclePartInfo part;
    part.Id = row->Id();
    part.VehicleId = vehicleId;
    part.PartName = row->VehiclePartName();
    part.PartDesc = row->VehiclePartDesc();
    part.PartIcon = row->VehiclePartIcon();
    // The number is not checked here; one that matches no known type reaches the default branch of
    // PrepareVehicle.
    part.VehiclePartType = static_cast<VehiclePartType>(row->PartType());
    part.UpgradeFactor = row->UpgradeFactor();
    part.Level = GetVehiclePartLevel(vehicleId, part.Id);
    part.UsedLevel = GetVehiclePartUsedLevel(vehicleId, part.Id);
    part.MaxLevel = row->MaxLevel();
    part.IsFreeUpgraded = false;
    // The list is empty only while the first part is being built, so just that part of a default
    // vehicle can be free, and only at level 1. Once at level 2 it has the regular price, 9000
    // with factor 1. This zero price is separate from IsFreeUpgraded, which
    // RefreshFreeUpgradeOffer sets.
    const bool tutorialFree = parts.empty() && isGuide && part.Level == 1;
    part.UpgradeGold = tutorialFree ? 0 : GetVehiclePartUpgradeGold(part.Level, part.UpgradeFactor);
    part.Param1 = row->Param1();
    part.Param2 = row->Param2();
    part.Param3 = row->Param3();
    part.Param4 = row->Param4();
    part.Param5 = row->Param5();
    parts.push_back(std::move(part));
  }
  return parts;
}

bool VehicleComponent::StoreLevels(const VehiclePartInfo& part) const {
  // Stops at the first refused write. The two keys belong together only when this runs inside a
  // grouped write, as it does in UpgradeLevel.
  return GameEntry::Setting && GameEntry::Setting->SetInt(PartLevelKey(part.VehicleId, part.Id), part.Level) &&
         GameEntry::Setting->SetInt(PartUsedLevelKey(part.VehicleId, part.Id), part.UsedLevel);
}

bool VehicleComponent::UpgradeLevel(int vehicleId, int vehiclePartId, bool payWithGold) {
  const auto it = _vehicles.find(vehicleId);
  if (it == _vehicles.end()) return false;
  VehicleInfo& info = it->second;
  VehiclePartInfo* part = info.FindPart(vehiclePartId);
  if (!part) return false;
  // A stored level above a lowered MaxLevel counts as maxed as well.
  if (part->Level >= part->MaxLevel) return false;
  // Paid with gold, a part on the free offer keeps the offer for its next level.
  const bool wasFree = part->IsFreeUpgraded && !payWithGold;
  auto* settings = GameEntry::Setting;
  if (!settings) return false;
  // The upgrade is worked out on a copy, so a refused write leaves the record in the catalogue as
  // it was.
  VehiclePartInfo bought = *part;
  bought.Level += 1;
  // The used level rises by one and does not jump to the bought level: a part at level 5 but
  // turned down to 3 becomes level 6, used at 4.
  bought.UsedLevel += 1;
  bought.UpgradeGold = GetVehiclePartUpgradeGold(bought.Level, bought.UpgradeFactor);
  if (wasFree) bought.IsFreeUpgraded = false;
  // The price (or the used-up offer) and the new levels are stored together or not at all.
  const auto storeWhatItBuys = [&] {
    if (!StoreLevels(bought)) return false;
    if (!wasFree) return true;
    // The ad timer is part of the same write: when it is refused, the new levels are dropped too
    // and the offer remains.
    if (GameEntry::Game && !GameEntry::Game->UpdateAdRewardTime(AdTimeScene::FreeUpgrade)) return false;
    settings->RemoveSetting(AdUpgradeIndexKey);  // absent is fine: the next offer draws anew either way
    return true;
  };
  // A free offer bypasses the currency component. Otherwise the price comes from the unchanged
  // record, because the copy already carries the price of the following level.
  const bool paid = wasFree ? settings->WriteTogether(storeWhatItBuys)
                            : GameEntry::Currency &&
                                  GameEntry::Currency->Sub(CurrencyType::Gold, part->UpgradeGold, 1, storeWhatItBuys);
  if (!paid) return false;
  *part = std::move(bought);
  if (wasFree) {
    // The offer is used up everywhere: another vehicle shown with the same index keeps no
    // free part until the next offer is drawn.
    for (auto& [id, vehicle] : _vehicles) {
      for (auto& p : vehicle.VehiclePartList) p.IsFreeUpgraded = false;
    }
  }
  FireQueued(this, VLM::VehicleUpgradedEventArgs::Create(vehicleId, vehiclePartId));
  // After the increase, level 2 means the step up from level 1, which is what the guide teaches on
  // a default vehicle. Completing it also opens the way to free offers, since
  // RefreshFreeUpgradeOffer asks for it.
  if (info.IsDefault && part->Level <= 2 && GameEntry::Guide) GameEntry::Guide->Complete(GuidePart::UpgradeGuide);
  return true;
}

void VehicleComponent::UsedLevelUp(int vehicleId, int vehiclePartId) {
  const auto it = _vehicles.find(vehicleId);
  if (it == _vehicles.end()) return;
  VehiclePartInfo* part = it->second.FindPart(vehiclePartId);
  // The used level may not pass the bought one. Only the level in effect changes here; the bought
  // level and the price stay.
  if (!part || part->UsedLevel >= part->Level) return;
  part->UsedLevel += 1;
  if (GameEntry::Setting) GameEntry::Setting->SetInt(PartUsedLevelKey(vehicleId, vehiclePartId), part->UsedLevel);
}

void VehicleComponent::UsedLevelDown(int vehicleId, int vehiclePartId) {
  const auto it = _vehicles.find(vehicleId);
  if (it == _vehicles.end()) return;
  VehiclePartInfo* part = it->second.FindPart(vehiclePartId);
  // Level 1 is the floor, so a part cannot be switched off entirely.
  if (!part || part->UsedLevel < 2) return;
  part->UsedLevel -= 1;
  if (GameEntry::Setting) GameEntry::Setting->SetInt(PartUsedLevelKey(vehicleId, vehiclePartId), part->UsedLevel);
}

void VehicleComponent::UpgradeFullLevelForCurrentVehicleInGM() {
  // The lookup may set a free-offer flag on one of the parts; the loop below changes levels and
  // prices but not that flag.
  VehicleInfo* info = GetSelectedVehicle();
  if (!info) return;
  for (auto& part : info->VehiclePartList) {
    part.Level = part.MaxLevel;
    part.UsedLevel = part.MaxLevel;
    const float next = static_cast<float>(part.MaxLevel) + 1.0f;
    // The same formula as GetVehiclePartUpgradeGold. UpgradeLevel refuses a maxed part before it
    // looks at this price.
    part.UpgradeGold = SaturatedCeil(part.UpgradeFactor * (next * next * 1000.0f));
    StoreLevels(part);
    FireQueued(this, VLM::VehiclePartStateUpdatedEventArgs::Create(info->Id, part.Id));
  }
}

void VehicleComponent::InitBreakParts(int vehicleId) {
  // Cleared before the table is looked up, so that a missing table cannot leave the previous
  // vehicle's pieces in place.
  _breakableParts.clear();
  const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DRVehicleBreakPartConfig>() : nullptr;
  if (!table) return;
  for (const DRVehicleBreakPartConfig* row :
       table->GetDataRows([vehicleId](const DRVehicleBreakPartConfig& r) { return r.VehicleId() == vehicleId; })) {
    _breakableParts.push_back({row->Id(), row->VehicleId(), row->BreakForce(), row->BreakCount()});
  }
  // Sorting by id makes the order independent of the order of the table rows.
  std::sort(_breakableParts.begin(), _breakableParts.end(),
            [](const VehicleBreakPartInfo& a, const VehicleBreakPartInfo& b) { return a.Id < b.Id; });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Physics parameters of a run

std::optional<float> VehicleComponent::GetLevelValue(const std::vector<float>& param, int maxLevel, int usedLevel) {
  // The first two values are those for level 1 and for the maximum level. A maximum below 2 leaves
  // no step between them and would divide by zero below when it is 1.
  if (param.size() < 2 || maxLevel < 2) return std::nullopt;
  // A stored level outside 1..MaxLevel (a table that lowered MaxLevel) stays on the curve's ends.
  const int level = std::clamp(usedLevel, 1, maxLevel);
  const float start = param[0];
  const float span = param[1] - start;
  // Example: values 10 and 30 with a maximum of 5 give 20 / 4 = 5 per level, so level 3 gives 10 +
  // 5 × 2 = 20. A used level of 7 is held at 5 and gives 30.
  const float perLevel = span / static_cast<float>(maxLevel - 1);
  return start + perLevel * static_cast<float>(level - 1);
}

// Starts from the vehicle's base values and lets the parts overwrite them in list order, so where
// two parts set the same field, as Engine and Speed do with the motor speed, the later one wins.
// The result is null when a part's parameters are unusable, and the caller has to check for that.
std::shared_ptr<VehicleData> VehicleComponent::PrepareVehicle(const VehicleInfo& vehicleInfo) const {
  auto data = std::make_shared<VehicleData>(VehicleData::VehicleEntityId, vehicleInfo.Id);
  data->_templateName = vehicleInfo.TemplateName;
  data->SetScale({vehicleInfo.Scale, vehicleInfo.Scale, 0.0f});
  data->_fuel = vehicleInfo.Fuel;
  data->_remainFuel = vehicleInfo.Fuel;
  data->_fuelConsumptionPerSecond = vehicleInfo.FuelConsumptionPerSecond;
  data->_transmissionCoefficients = vehicleInfo.TransmissionCoefficients;
  data->_downForce = vehicleInfo.DownForce;
  data->_motorSpeedAcceleration = vehicleInfo.MotorSpeedAcceleration;
  data->_wheelAnchor = vehicleInfo.SuspensionAnchor;
  data->_suspensionAngle = vehicleInfo.SuspensionAngle;
  data->_wheelSize = vehicleInfo.WheelSize;
  data->_wheelMass = vehicleInfo.WheelMass;

  for (const VehiclePartInfo& part : vehicleInfo.VehiclePartList) {
    bool ok = true;
    const auto fail = [&](int paramId, std::size_t count) {
      VelmoraLogger::LogError(
          LogTag, fmt::format("PrepareVehicle: vehicle {} part {} ({}): Param{} needs a level-1 and a max-level value "
                              "and MaxLevel at least 2 (has {} values, MaxLevel {}).",
                              vehicleInfo.Id, part.Id, ToString(part.VehiclePartType), paramId, count, part.MaxLevel));
      ok = false;
    };
    // An absent (empty) parameter is skipped; one with a single value is a data error.
    const auto level = [&](const std::vector<float>& param, int paramId, float& target) {
      // After a failure the remaining calls for this part return at once, so a part logs one error
      // and not one for each parameter.
      if (!ok || param.empty()) return;
      if (const auto value = GetLevelValue(param, part.MaxLevel, part.UsedLevel)) {
        target = *value;
      } else {
        fail(paramId, param.size());
      }
    };
    // These lists are taken over whole: they do not depend on the used level, and an empty one
    // keeps the base value.
    const auto replace = [](const std::vector<float>& param, std::vector<float>& target) {
      if (!param.empty()) target = param;
    };
    switch (part.VehiclePartType) {
      case VehiclePartType::Engine:
        level(part.Param1, 1, data->_motorSpeed);
        level(part.Param2, 2, data->_maximumMotorForce);
        level(part.Param3, 3, data->_rotationSpeed);
        level(part.Param4, 4, data->_motorSpeedAcceleration);
        break;
      case VehiclePartType::Suspension:
        level(part.Param1, 1, data->_dampingRatio);
        level(part.Param2, 2, data->_frequency);
        level(part.Param3, 3, data->_wheelAnchor);
        replace(part.Param4, data->_suspensionAngle);
        break;
      case VehiclePartType::Tires:
        level(part.Param1, 1, data->_wheelFriction);
        replace(part.Param2, data->_wheelSize);
        replace(part.Param3, data->_wheelMass);
        break;
      case VehiclePartType::FourWD: {
        const auto& pairs = part.Param1;
        if (pairs.empty()) break;
        // One (level-1, max-level) pair per wheel.
        if (pairs.size() < 2) {
          fail(1, pairs.size());
          break;
        }
        std::vector<float> coefficients;
        // Example: {1, 2, 0.5, 1} with a maximum of 3 and used level 2 gives 1.5 for the first
        // wheel and 0.75 for the second. A last value without a partner is not read.
        for (std::size_t k = 0; ok && 2 * k + 1 < pairs.size(); ++k) {
          // emplace_back returns a reference to the new element, which is filled before the next
          // round can move the vector's storage.
          level({pairs[2 * k], pairs[2 * k + 1]}, 1, coefficients.emplace_back());
        }
        if (ok) data->_transmissionCoefficients = std::move(coefficients);
        break;
      }
      case VehiclePartType::DownForce:
        // Our down-force upgrade raises the vehicle's down-force factor.
        level(part.Param1, 1, data->_downForce);
        break;
      case VehiclePartType::Fuel:
        level(part.Param1, 1, data->_fuel);
        level(part.Param2, 2, data->_fuelConsumptionPerSecond);
        break;
      case VehiclePartType::Speed:
        level(part.Param1, 1, data->_motorSpeed);
        break;
      case VehiclePartType::Stable:
        level(part.Param1, 1, data->_dampingRatio);
        level(part.Param2, 2, data->_frequency);
        break;
      case VehiclePartType::Climb:
        level(part.Param1, 1, data->_wheelFriction);
        level(part.Param2, 2, data->_maximumMotorForce);
        break;
      case VehiclePartType::AirSpin:
        level(part.Param1, 1, data->_rotationSpeed);
        break;
      default:
        // An unknown type is not a failure: ok stays true and the vehicle is still prepared from
        // its other parts.
        VelmoraLogger::LogWarning(LogTag, fmt::format("PrepareVehicle: vehicle {} part {} has the unknown part type {}; "
                                                      "it changes nothing.",
                                                      vehicleInfo.Id, part.Id, static_cast<int>(part.VehiclePartType)));
        break;
    }
    // Checked after each part, so one faulty part rejects the whole vehicle and no half-configured
    // data gets out.
    if (!ok) return nullptr;
  }
  return data;
}

}  // namespace Velmora
