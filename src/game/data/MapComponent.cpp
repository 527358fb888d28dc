/*
 * Keeps the in-memory map records in step with the settings store. Init has to run first: it
 * builds a record from each table row and adds the stored best distance, the ownership and the
 * next milestone, and lookups made before it find nothing. Later calls take the selected id from
 * the store, find its record in _maps and change that record, writing to the store only where the
 * change is meant to last. A purchase goes through the currency component, so that the gold and
 * the owned list change together.
 */
#include "game/data/MapComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "engine/framework/DataTableComponent.h"
#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/DRMapConfig.h"

namespace Velmora {

namespace {
constexpr std::string_view LogTag = "Map";
}  // namespace

std::string MapComponent::MaxDistanceKey(int mapId) { return fmt::format("map_max_distance_{}", mapId); }

int MapComponent::GetNextLevelDistance(float maxDistance, int initialLevelDistance, int levelDistance) {
  // A best of exactly 0 needs its own case, because the formula would step back below the first
  // milestone: with first 100 and spacing 50, (0 - 100) / 50 = -2 and 100 - 100 = 0.
  if (maxDistance == 0.0f) return initialLevelDistance;
  if (levelDistance <= 0 || std::isnan(maxDistance)) return initialLevelDistance;
  const float difference = maxDistance - static_cast<float>(initialLevelDistance);
  const float quotient = difference / static_cast<float>(levelDistance);
  // Example: best 230, first 100, spacing 50 gives 130 / 50 = 2.6, rounded up to 3, so the result
  // is 100 + 150 = 250. A best of exactly 250 also gives 250: a milestone just reached is still
  // the one returned.
  const double steps = std::ceil(static_cast<double>(quotient));
  const double result = static_cast<double>(initialLevelDistance) + static_cast<double>(levelDistance) * steps;
  // The sum is a double so that it can be compared with the int limits before the cast, which is
  // undefined for values outside them. An infinite distance ends here as well.
  if (result >= 2147483647.0) return 2147483647;
  if (result <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(result);
}

void MapComponent::Init() {
  _maps.clear();
  auto* settings = GameEntry::Setting;
  const vengine::DataTable<DRMapConfig>* table =
      GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DRMapConfig>() : nullptr;
  if (!table) VelmoraLogger::LogError(LogTag, "Init: the MapConfig table is not loaded; no map is available.");

  std::optional<std::vector<int>> stored;
  if (settings) stored = settings->GetObject<std::vector<int>>(UnlockListKey);
  // A stored list that is empty still counts as read, so map 1 is not added to it.
  _unlockList = stored ? *stored : std::vector<int>{1};
  // A list that is there but cannot be read plays as the default and is kept as it is until the
  // player buys a map: it may hold more than the default does.
  const bool keepStored = settings && !stored && settings->HasSetting(UnlockListKey);
  if (keepStored) {
    VelmoraLogger::LogWarning(LogTag, fmt::format("Init: '{}' cannot be read; map 1 is owned this session and the "
                                                  "stored list is kept until a map is bought.",
                                                  UnlockListKey));
  }

  if (table) {
    for (const DRMapConfig& row : table->GetAllDataRows()) {
      MapInfo info = MapInfo::FromRow(row);
      // The best distance has to be set before the milestone, which is computed from it.
      info.MaxDistance = StoredMaxDistance(info.Id);
      info.IsUnlock = std::find(_unlockList.begin(), _unlockList.end(), info.Id) != _unlockList.end();
      info.NextLevelDistance = GetNextLevelDistance(info.MaxDistance, info.InitialLevelDistance, info.LevelDistance);
      _maps[info.Id] = std::move(info);
    }
  }
  // The default is written only when the key is absent: a list that was read needs no rewrite, and
  // an unreadable one must not be overwritten.
  if (settings && !stored && !keepStored && !_unlockList.empty()) settings->SetObject(UnlockListKey, _unlockList);
}

int MapComponent::SelectedId() const {
  if (!GameEntry::Setting) return 1;
  // Read on every frame of a record run: the stored key is verified once per change of the store.
  const std::uint64_t revision = GameEntry::Setting->revision();
  if (_selectedRevision != revision) {
    _selectedId = GameEntry::Setting->GetInt(SelectedKey, 1);
    _selectedRevision = revision;
  }
  return _selectedId;
}

float MapComponent::StoredMaxDistance(int mapId) const {
  return GameEntry::Setting ? GameEntry::Setting->GetFloat(MaxDistanceKey(mapId), 0.0f) : 0.0f;
}

// The pointer stays good until Init clears _maps, because std::map does not move its nodes.
MapInfo* MapComponent::GetMapInfo(int mapId) {
  const auto it = _maps.find(mapId);
  return it == _maps.end() ? nullptr : &it->second;
}

// Unlike GetSelectedMapInfo, this does not reload the best distance, so values set in memory
// during a run survive the lookup.
MapInfo* MapComponent::SelectedRecord() { return GetMapInfo(SelectedId()); }

MapInfo* MapComponent::GetSelectedMapInfo() {
  const int id = SelectedId();
  const float best = StoredMaxDistance(id);
  MapInfo* info = GetMapInfo(id);
  if (!info) return nullptr;
  info->MaxDistance = best;
  info->NextLevelDistance = GetNextLevelDistance(best, info->InitialLevelDistance, info->LevelDistance);
  return info;
}

std::vector<MapInfo*> MapComponent::GetAllMaps() {
  std::vector<MapInfo*> all;
  all.reserve(_maps.size());
  for (auto& [id, info] : _maps) all.push_back(&info);  // std::map keeps ids ascending
  return all;
}

void MapComponent::Select(int mapId) {
  const MapInfo* info = GetMapInfo(mapId);
  if (!info || !info->IsUnlock || !GameEntry::Setting) return;
  // Only the store is changed here; _selectedId follows when SelectedId next sees a different
  // revision.
  GameEntry::Setting->SetInt(SelectedKey, mapId);
}

bool MapComponent::UnlockMap(int mapId) {
  MapInfo* info = GetMapInfo(mapId);
  if (!info || info->IsUnlock) return false;
  auto* settings = GameEntry::Setting;
  if (!settings || !GameEntry::Currency) return false;
  // The new list is built on a copy, so that _unlockList still matches the store when the purchase
  // is refused. The member and the record take over the new state only after the write has
  // succeeded.
  std::vector<int> owned = _unlockList;
  owned.push_back(mapId);
  // The price and the list are one write: a refused one leaves both, and the map stays unowned.
  if (!GameEntry::Currency->Sub(CurrencyType::Gold, info->UnlockGold, 1,
                                [&] { return settings->SetObject(UnlockListKey, owned); })) {
    return false;
  }
  _unlockList = std::move(owned);
  info->IsUnlock = true;
  return true;
}

void MapComponent::SetSelectedMapMaxDistance(float maxDistance) {
  MapInfo* info = SelectedRecord();
  // The in-memory best may already have been raised to this same distance by
  // UpdateSelectedMapMaxDistance, which stores nothing, so an equal value must still go through to
  // the store.
  if (!info || maxDistance < info->MaxDistance) return;
  info->MaxDistance = maxDistance;
  if (GameEntry::Setting) GameEntry::Setting->SetFloat(MaxDistanceKey(info->Id), maxDistance);
}

void MapComponent::UpdateSelectedMapMaxDistance(float maxDistance) {
  if (MapInfo* info = SelectedRecord()) info->MaxDistance = maxDistance;
}

// Works from the argument and not from the record's MaxDistance, so it does not depend on
// UpdateSelectedMapMaxDistance having been called first.
void MapComponent::UpdateSelectedMapNextLevelDistance(float maxDistance) {
  if (MapInfo* info = SelectedRecord()) {
    info->NextLevelDistance = GetNextLevelDistance(maxDistance, info->InitialLevelDistance, info->LevelDistance);
  }
}

int MapComponent::GetMapLevelDistance() {
  const MapInfo* info = SelectedRecord();
  return info ? info->LevelDistance : 0;
}

int MapComponent::GetMapNextLevelDistance(int mapId) {
  const MapInfo* info = GetMapInfo(mapId);
  return info ? info->NextLevelDistance : 0;
}

}  // namespace Velmora
