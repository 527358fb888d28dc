#pragma once
// Base of the analytics backends: every operation does nothing, so a backend overrides only what
// its SDK supports.

#include <memory>
#include <string>

#include "game/analytics/AnalysisTypes.h"
#include "game/analytics/IAnalysisEventFilter.h"

namespace Velmora {

class BaseAnalysisManager {
 public:
  static constexpr const char* TAG = "VelmoraAnalysis";

  virtual ~BaseAnalysisManager() = default;

  virtual std::string SDKName() const { return {}; }
  virtual void OnEvent(const std::string& eventId, const EventParams& params) {}
  virtual void OnAdRevenueEvent(const AdRevenueRecord& record) {}
  virtual void StartLevel(int level) {}
  virtual void FailedLevel(int level) {}
  virtual void FinishLevel(int level) {}
  virtual void ShowAdScene(const std::string& sceneId) {}
  virtual void ClickShowRewardAdBtn(const std::string& sceneId) {}
  virtual void OnPauseChanged(bool paused) {}
  virtual void SendCustomInstallEvent() {}
  virtual void OnResourceEvent(ResourceFlowType type, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId) {}

  bool IsInitialized() const { return _isInitialized; }
  void SetIsInitialized(bool value) { _isInitialized = value; }
  /// The backend found it cannot start (a missing SDK configuration) and never will: the
  /// façade leaves it out instead of holding every event for it.
  bool InitFailed() const { return _initFailed; }
  const std::string& CurrencyCode() const { return _currencyCode; }

 protected:
  std::unique_ptr<IAnalysisEventFilter> _eventFilter;
  std::string _currencyCode = "USD";
  bool _isInitialized = false;
  bool _initFailed = false;
};

}  // namespace Velmora
