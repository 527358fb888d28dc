#pragma once
// The event filters of the analytics SDKs. None lets an event through: the SDKs that carry one
// receive ad revenue only.

#include <map>
#include <memory>
#include <string>

#include "game/analytics/IAnalysisEventFilter.h"

namespace Velmora {

class SingularAnalysisEventFilter : public IAnalysisEventFilter {
 public:
  std::string FilterEvent(const std::string&, const EventParams&) override { return {}; }
};

class AppsFlyerAnalysisEventFilter : public IAnalysisEventFilter {
 public:
  std::string FilterEvent(const std::string&, const EventParams&) override { return {}; }
};

class AdjustAnalysisEventFilter : public IAnalysisEventFilter {
 public:
  std::string FilterEvent(const std::string&, const EventParams&) override { return {}; }

 private:
  std::map<std::string, std::string> _eventNames;
};

class TrackingAnalysisEventFilter : public IAnalysisEventFilter {
 public:
  std::string FilterEvent(const std::string&, const EventParams&) override { return {}; }
};

/// Creates a filter by its full name ("Velmora.Analysis.SingularAnalysisEventFilter"); null for
/// unknown names.
std::unique_ptr<IAnalysisEventFilter> CreateAnalysisEventFilter(const std::string& fullName);

}  // namespace Velmora
