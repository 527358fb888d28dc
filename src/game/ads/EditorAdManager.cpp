/*
 * Lets the game run its ad flows without an SDK by answering shows with success and calling the
 * callback directly, inside the call.
 */
#include "game/ads/EditorAdManager.h"

namespace Velmora {

EditorAdManager::EditorAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener)
    : BaseAdManager(std::move(adConfig), std::move(adListener), false) {
  InitAd();
}

bool EditorAdManager::ShowFullScreenVideo(const std::string&, const std::string&) { return true; }

bool EditorAdManager::ShowFullScreenVideo(const std::string&, Action onClose, const std::string&) {
  // Runs before the method returns and bypasses the base class's stack, so no pending callback is
  // left behind.
  if (onClose) onClose();
  return true;
}

bool EditorAdManager::ShowRewardVideo(const std::string&, Action onAdRewarded) {
  if (onAdRewarded) onAdRewarded();
  return true;
}

bool EditorAdManager::ShowRewardVideo(const std::string&, Action onAdRewarded, const std::string&) {
  if (onAdRewarded) onAdRewarded();
  return true;
}

}  // namespace Velmora
