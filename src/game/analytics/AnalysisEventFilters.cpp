/*
 * Maps a filter's full name to a newly made filter through a fixed table of factories.
 */
#include "game/analytics/AnalysisEventFilters.h"

#include <functional>

namespace Velmora {

std::unique_ptr<IAnalysisEventFilter> CreateAnalysisEventFilter(const std::string& fullName) {
  using Factory = std::function<std::unique_ptr<IAnalysisEventFilter>()>;
  // Built on the first call and kept until the program ends. It holds factories rather than
  // filters, so two calls with the same name give two separate objects.
  static const std::map<std::string, Factory> factories = {
      {"Velmora.Analysis.SingularAnalysisEventFilter", [] { return std::make_unique<SingularAnalysisEventFilter>(); }},
      {"Velmora.Analysis.AppsFlyerAnalysisEventFilter", [] { return std::make_unique<AppsFlyerAnalysisEventFilter>(); }},
      {"Velmora.Analysis.AdjustAnalysisEventFilter", [] { return std::make_unique<AdjustAnalysisEventFilter>(); }},
      {"Velmora.Analysis.TrackingAnalysisEventFilter", [] { return std::make_unique<TrackingAnalysisEventFilter>(); }},
  };
  auto it = factories.find(fullName);
  return it == factories.end() ? nullptr : it->second();
}

}  // namespace Velmora
