#pragma once
// The Singular backend. Custom events pass its filter only when the filter names them (none
// does); ad revenue is reported as one JSON line {"time" (Unix seconds), "utc", "event":
// "ad_revenue", "revenue" (USD of this one impression), "currency", "platform", "network_name",
// "ad_group_id" (the ad unit)} to a file in the data dir. The API key and secret are handed to
// our Singular layer and never written or logged.

#include <filesystem>

#include "game/analytics/BaseAnalysisManager.h"
#include "game/analytics/JsonLineFile.h"
#include "game/app/BuildConfig.h"

namespace Velmora {

class SingularAnalysisManager : public BaseAnalysisManager {
 public:
  static constexpr const char* FilterClassName = "Velmora.Analysis.SingularAnalysisEventFilter";
  /// What a revenue line of the file calls itself.
  static constexpr const char* RevenueEventName = "ad_revenue";

  /// A null configuration logs "SingularAnalysisManager singularConfig is null!" and leaves the
  /// backend uninitialised.
  SingularAnalysisManager(const SingularConfig* singularConfig, std::filesystem::path outputFile);

  std::string SDKName() const override { return "Singular"; }
  void OnEvent(const std::string& eventId, const EventParams& params) override;
  void OnAdRevenueEvent(const AdRevenueRecord& record) override;

  const std::filesystem::path& OutputFile() const { return _file.Path(); }
  bool HasEventFilter() const { return _eventFilter != nullptr; }

 private:
  SingularConfig _sdkConfig;
  JsonLineFile _file;
};

}  // namespace Velmora
