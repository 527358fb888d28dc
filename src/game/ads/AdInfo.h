#pragma once
// One ad lifecycle report, and the small enumerations of the ad contract.

#include <string>

namespace Velmora {

enum class ShowResult { Error = -1, Complete = 0, Skip = 1 };
enum class BannerPosition { TOP = 0, Bottom = 1 };

/// Created fresh for every listener call.
struct AdInfo {
  std::string SceneId;     ///< ad scene of the show (rewarded show errors only)
  std::string Id;          ///< ad unit id, or the SDK's ad-info text where it hands over nothing else
  std::string Type;        ///< "banner", "interstitial", "rewardVideo", "fullScreenVideo", "splash"
  std::string Platform;    ///< ad network that served the impression
  std::string PlacementId;
  int Code = 0;            ///< 2000 on a successful load report
  std::string ErrMsg;
  Velmora::ShowResult ShowResult = Velmora::ShowResult::Complete;
  double Revenue = 0.0;    ///< eCPM of the impression, USD per thousand impressions
  std::string CurrencyType;
  bool IsRewarded = false;
};

}  // namespace Velmora
