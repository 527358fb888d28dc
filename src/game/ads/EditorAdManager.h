#pragma once
// The backend for running without an ad SDK: every ad is "loaded", the short show forms grant
// their reward or close at once, everything else does nothing.

#include "game/ads/BaseAdManager.h"

namespace Velmora {

class EditorAdManager : public BaseAdManager {
 public:
  EditorAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener);

  using BaseAdManager::ShowFullScreenVideo;
  using BaseAdManager::ShowRewardVideo;
  bool ShowFullScreenVideo(const std::string& adId, const std::string& sceneId) override;
  bool ShowFullScreenVideo(const std::string& adId, Action onClose, const std::string& sceneId) override;
  bool ShowRewardVideo(const std::string& adId, Action onAdRewarded) override;
  bool ShowRewardVideo(const std::string& adId, Action onAdRewarded, const std::string& sceneId) override;

  bool IsFullscreenLoaded(const std::string&) override { return true; }
  bool IsRewardLoaded(const std::string&) override { return true; }
  bool CanShowFullScreenVideo() override { return true; }
  void DoShowSplash() override {}
  void DoShowFullScreenVideoAd(const std::string&) override {}
  void DoShowFullScreenVideoAd(const std::string&, const std::string&) override {}
  void DoShowRewardAd(const std::string&) override {}
  void InitAd() override {}
};

}  // namespace Velmora
