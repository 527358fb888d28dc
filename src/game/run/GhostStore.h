#pragma once
// Where the ghosts live: one file per map and vehicle in the data directory's "Ghosts" folder
// ("Ghosts/map_3_vehicle_2.ghost"), holding a recording's bytes followed by a MAC made with the
// settings store's per-install key. A new ghost of a map and vehicle replaces the old file.
//
// Writing is atomic: a temporary file beside the target is written, synced and renamed over it,
// so a crash leaves the old ghost or the new one, never half of either. A file that is missing
// reads as no ghost; one that is truncated, altered, too large, or made for another map or vehicle
// reads as no ghost and logs one warning naming the file and what is wrong. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/run/GhostRecording.h"

namespace vengine {
class SecureKeyValueStore;
}

namespace Velmora {

class GhostStore {
 public:
  static constexpr const char* FolderName = "Ghosts";
  /// A file larger than this is not read (a ghost at its largest is well under it).
  static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

  /// @param store the settings store whose device key seals the files; its data directory holds
  /// the folder. Never null.
  explicit GhostStore(std::shared_ptr<vengine::SecureKeyValueStore> store);
  /// The store the running game uses, or null before start-up made one.
  static std::unique_ptr<GhostStore> ForGame();

  std::filesystem::path Folder() const;
  std::filesystem::path PathOf(int mapId, int vehicleId) const;

  /// The ghost of a map and vehicle, or nothing (see above).
  std::optional<GhostRecording> Load(int mapId, int vehicleId) const;
  /// Stores the recording as the ghost of its map and vehicle; false (logged) when it could not
  /// be written, in which case the previous ghost is left as it was.
  bool Save(const GhostRecording& recording) const;

 private:
  static std::string Purpose(int mapId, int vehicleId);

  std::shared_ptr<vengine::SecureKeyValueStore> _store;
};

}  // namespace Velmora
