/*
 * Turns ad callbacks into analytics events. Each callback hands Emit one event id per ad type, and
 * the type named in the ad info picks which is sent. Completed full-screen and rewarded ads also
 * produce a revenue record. Without an analysis component nothing is sent.
 */
#include "game/ads/TradPlusAdListener.h"

#include "engine/framework/ReferencePool.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/app/GameEntry.h"

namespace Velmora {
namespace {
namespace A = Constant::Analysis;

void Send(const std::string& eventId) {
  if (GameEntry::Analysis) AnalysisExtension::OnCustomEvent(*GameEntry::Analysis, eventId);
}

}  // namespace

// The type must match exactly; an unknown one sends nothing. Both checks come before the
// parameters are created, so none are taken for an event that is not sent.
void TradPlusAdListener::Emit(const AdInfo& info, const char* fullScreen, const char* reward, const char* banner,
                              bool withError) {
  const char* eventId = info.Type == "fullScreenVideo" ? fullScreen
                        : info.Type == "rewardVideo"   ? reward
                        : info.Type == "banner"        ? banner
                                                       : nullptr;
  if (!eventId || !GameEntry::Analysis) return;
  AnalysisParams* params = AnalysisParams::Create();
  if (withError) params->Set(A::AddErrMsg, info.ErrMsg);
  AnalysisExtension::OnCustomEvent(*GameEntry::Analysis, eventId, params);
}

// No ad info exists at this point, so the request events for all three ad types go out together,
// without parameters.
void TradPlusAdListener::OnInitSuccess() {
  Send(A::Gt_ad_requestfullScreen);
  Send(A::Gt_ad_requestreward);
  Send(A::Gt_ad_requestbanner);
}

void TradPlusAdListener::OnAdLoaded(const AdInfo& info) {
  Emit(info, A::Gt_ad_sendfullScreen, A::Gt_ad_sendreward, A::Gt_ad_sendbanner, false);
}

void TradPlusAdListener::OnAdLoadedFailed(const AdInfo& info) {
  Emit(info, A::Gt_ad_failedfullScreen, A::Gt_ad_failedreward, A::Gt_ad_failedbanner, true);
}

void TradPlusAdListener::OnAdShowError(const AdInfo& info) {
  Emit(info, A::Gt_ad_errordfullScreen, A::Gt_ad_errorreward, A::Gt_ad_errorbanner, true);
}

void TradPlusAdListener::OnAdShowCompleted(const AdInfo& info) {
  Emit(info, A::Gt_ad_showCompletedfullScreen, A::Gt_ad_showCompletedreward, A::Gt_ad_showCompletedbanner, false);
  // Banners get the completed event but no revenue record.
  if (info.Type == "fullScreenVideo" || info.Type == "rewardVideo") ReportRevenue(info);
}

void TradPlusAdListener::OnAdClicked(const AdInfo& info) {
  Emit(info, A::Gt_ad_clickfullScreen, A::Gt_ad_clickreward, A::Gt_ad_clickbanner, false);
}

void TradPlusAdListener::OnAdClosed(const AdInfo& info) {
  Emit(info, A::Gt_ad_closefullScreen, A::Gt_ad_closereward, A::Gt_ad_closebanner, false);
}

// AD_PLATFORM is a fixed name, while the platform from the ad info is stored as the network name.
void TradPlusAdListener::ReportRevenue(const AdInfo& info) {
  if (!GameEntry::Analysis) return;
  vengine::ReferencePtr<AdRevenueRecord> record = AdRevenueRecord::CreateScoped();
  record->Set(A::AD_PLATFORM, std::string(AdPlatform));
  record->Set(A::CURRENCY_CODE, info.CurrencyType);
  // The revenue is divided by a thousand before it is recorded: 12.5 becomes 0.0125.
  record->Set(A::AD_ECPM, info.Revenue / 1000.0);
  record->Set(A::AD_PLATFORMID, info.Id);
  record->Set(A::AD_NETWORKNAME, info.Platform);
  GameEntry::Analysis->OnAdRevenueEvent(record.get());
}

}  // namespace Velmora
