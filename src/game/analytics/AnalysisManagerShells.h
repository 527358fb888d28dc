#pragma once
// Backends of analytics SDKs other publishing channels use. This game creates none of them; they
// carry their SDK's name only.

#include "game/analytics/BaseAnalysisManager.h"

namespace Velmora {

#define VELMORA_ANALYSIS_SHELL(ClassName, Name)                 \
  class ClassName : public BaseAnalysisManager {                \
   public:                                                      \
    std::string SDKName() const override { return Name; }       \
  };

VELMORA_ANALYSIS_SHELL(AppsFlyerAnalysisManager, "APPSFLYER")
VELMORA_ANALYSIS_SHELL(AdjustAnalysisManager, "ADJUST")
VELMORA_ANALYSIS_SHELL(UmengAnalysisManager, "UMENG")
VELMORA_ANALYSIS_SHELL(TalkingDataAnalysisManager, "TALKINGDATA")
VELMORA_ANALYSIS_SHELL(TAAnalysisManager, "THINK_ANALYTICS")
VELMORA_ANALYSIS_SHELL(GAAnalysisManager, "GAME_ANALYTICS")
VELMORA_ANALYSIS_SHELL(TrackingAnalysisManager, "TRACKING")
VELMORA_ANALYSIS_SHELL(PelkAnalysisManager, "PELK")
VELMORA_ANALYSIS_SHELL(MirrowAnalysisManager, "MIRROW")
VELMORA_ANALYSIS_SHELL(QeshAnalysisManager, "QESH")
VELMORA_ANALYSIS_SHELL(ZorbitAnalysisManager, "ZORBIT_ANALYTICS")
VELMORA_ANALYSIS_SHELL(ZorbitRemoteAnalyticsManager, "ZORBIT_REMOTE_ANALYTICS")

#undef VELMORA_ANALYSIS_SHELL

/// Facebook's backend declares a build-configuration field that nothing sets.
class FacebookAnalysisManager : public BaseAnalysisManager {
 public:
  std::string SDKName() const override { return "FACEBOOK"; }

 private:
  const void* _buildConfig = nullptr;
};

}  // namespace Velmora
