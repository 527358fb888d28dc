#pragma once
// The map catalogue: one MapInfo per map row, the owned maps, the selected map and the best
// distance on each. Every change is written to the settings store at once:
//   "map_unlock_list"        list of owned map ids (absent: only map 1)
//   "map_selected"           selected map id (absent: 1)
//   "map_max_distance_{0}"   best distance on map {0}, metres (absent: 0)

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/framework/FrameworkComponent.h"
#include "game/data/MapInfo.h"

namespace Velmora {

class MapComponent : public vengine::FrameworkComponent {
 public:
  static constexpr const char* UnlockListKey = "map_unlock_list";
  static constexpr const char* SelectedKey = "map_selected";
  static std::string MaxDistanceKey(int mapId);

  /// Builds the records from the map table; a first launch stores the owned list [1].
  void Init();

  /// The selected map's record with its best distance re-read from the store (discarding any
  /// in-memory update) and its next milestone recomputed; null when no record has that id.
  MapInfo* GetSelectedMapInfo();
  /// Every record, by id ascending.
  std::vector<MapInfo*> GetAllMaps();
  /// The record of `mapId` as it is in memory, or null.
  MapInfo* GetMapInfo(int mapId);
  /// Selects an owned map; an unknown or unowned map changes nothing.
  void Select(int mapId);
  /// Buys a map with gold: false (nothing charged) for an unknown or owned map or too little
  /// gold. Success appends the id to the owned list; the map is not selected.
  bool UnlockMap(int mapId);
  /// Stores a finished run's distance as the selected map's best unless it is lower than the
  /// best in memory (an equal one is stored).
  void SetSelectedMapMaxDistance(float maxDistance);
  /// Sets the selected record's best distance in memory only.
  void UpdateSelectedMapMaxDistance(float maxDistance);
  /// Recomputes the selected record's next milestone from `maxDistance`, in memory only.
  void UpdateSelectedMapNextLevelDistance(float maxDistance);
  /// The selected map's milestone spacing, 0 when there is no selected record.
  int GetMapLevelDistance();
  /// The next milestone of `mapId`, 0 for an unknown map.
  int GetMapNextLevelDistance(int mapId);

  /// The milestone formula: m = 0 gives i; otherwise i + l·⌈(m − i) / l⌉ with the difference and
  /// the quotient in 32-bit floats. A spacing l ≤ 0 keeps i; the result saturates at the int range.
  static int GetNextLevelDistance(float maxDistance, int initialLevelDistance, int levelDistance);

  const std::vector<int>& UnlockList() const { return _unlockList; }

 private:
  int SelectedId() const;
  float StoredMaxDistance(int mapId) const;
  MapInfo* SelectedRecord();

  std::map<int, MapInfo> _maps;
  std::vector<int> _unlockList;
  // The stored selection as last read, and the store's revision it was read at.
  mutable int _selectedId = 1;
  mutable std::uint64_t _selectedRevision = 0;
};

}  // namespace Velmora
