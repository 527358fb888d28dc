#pragma once
// The settlement's picture: the screen as the settlement opens, saved as a PNG in the data
// folder's "Pictures" folder. Only the newest 20 pictures are kept.

#include <filesystem>

namespace Velmora {

class SettlePicture {
 public:
  static constexpr int MaxPictures = 20;
  static constexpr const char* FolderName = "Pictures";

  /// Asks for the next presented frame to be saved; false when there is no screen or no store.
  static bool Take();
  /// The pictures folder under the data folder.
  static std::filesystem::path Folder(const std::filesystem::path& dataDir) { return dataDir / FolderName; }
  /// A new picture's file name, ordered by time ("settle-20261223-081503-042.png").
  static std::string NewFileName();
  /// Deletes the oldest pictures (by name) in `folder` until at most `keep` remain; returns
  /// how many were deleted. Only this game's picture files are touched.
  static int Prune(const std::filesystem::path& folder, int keep);
};

}  // namespace Velmora
