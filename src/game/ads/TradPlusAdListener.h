#pragma once
// Turns the ad lifecycle into analytics: one event per report and ad type ("gt_ad_...fullScreen",
// "...reward", "...banner"), with the common parameters, and an ad-revenue record after every
// completed rewarded or interstitial show.

#include "game/ads/AdListener.h"

namespace Velmora {

class TradPlusAdListener : public AdListener {
 public:
  /// The revenue record's "ad_platform".
  static constexpr const char* AdPlatform = "tradplusad";

  void OnInitSuccess() override;
  void OnAdRequest(const AdInfo&) override {}
  void OnAdLoaded(const AdInfo& info) override;
  void OnAdLoadedFailed(const AdInfo& info) override;
  void OnAdShow(const AdInfo&) override {}
  void OnAdShowError(const AdInfo& info) override;
  void OnAdShowCompleted(const AdInfo& info) override;
  void OnAdClicked(const AdInfo& info) override;
  void OnAdClosed(const AdInfo& info) override;

 private:
  /// Sends the event for `type` ("" when the type has none), with the error text when asked.
  static void Emit(const AdInfo& info, const char* fullScreen, const char* reward, const char* banner, bool withError);
  static void ReportRevenue(const AdInfo& info);
};

}  // namespace Velmora
