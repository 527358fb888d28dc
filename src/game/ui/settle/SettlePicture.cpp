/*
 * Saves a screenshot for each settlement and keeps the number of pictures bounded. Take finds the
 * folder beside the store's database, prunes it and then requests the shot under a new name.
 * Pruning reads age from the names alone, so it depends on NewFileName producing names that sort
 * by time.
 */
#include "game/ui/settle/SettlePicture.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/app/GameApp.h"
#include "game/app/StartScene.h"

namespace Velmora {
namespace {

// Both the prefix and the extension must match, which keeps other files in the folder from being
// counted or deleted.
bool IsPicture(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  return name.rfind("settle-", 0) == 0 && p.extension() == ".png";
}

}  // namespace

std::string SettlePicture::NewFileName() {
  const auto now = std::chrono::system_clock::now();
  // The part of the time within the second, 0 to 999. Padding to three digits turns 42 into "042",
  // so it sorts before "120"; UTC keeps local clock changes from reordering names.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  return fmt::format("settle-{:%Y%m%d-%H%M%S}-{:03}.png", fmt::gmtime(t), ms);
}

int SettlePicture::Prune(const std::filesystem::path& folder, int keep) {
  std::error_code ec;
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && IsPicture(entry.path())) pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end());
  int removed = 0;
  // With 23 pictures and keep at 19 the excess is 4, so indexes 0 to 3 go. Fewer pictures than
  // keep give a negative excess and the loop does not run.
  const int excess = static_cast<int>(pictures.size()) - std::max(0, keep);
  for (int i = 0; i < excess; ++i) {
    if (std::filesystem::remove(pictures[static_cast<std::size_t>(i)], ec)) ++removed;
  }
  return removed;
}

bool SettlePicture::Take() {
  GameApp* app = GameApp::Current();
  auto store = StartScene::Store();
  if (!app || !store) return false;
  const std::filesystem::path folder = Folder(store->DatabasePath().parent_path());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    vengine::Log::Warningf("Settlement picture: cannot create '{}': {}", folder.string(), ec.message());
    return false;
  }
  // Room for the new one among the newest.
  Prune(folder, MaxPictures - 1);
  app->platform().RequestScreenshot((folder / NewFileName()).string());
  return true;
}

}  // namespace Velmora
