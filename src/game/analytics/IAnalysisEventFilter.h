#pragma once
// Renames or drops custom events for one analytics SDK.

#include <string>

#include "game/analytics/AnalysisTypes.h"

namespace Velmora {

class IAnalysisEventFilter {
 public:
  virtual ~IAnalysisEventFilter() = default;
  /// The event name to send to the SDK; empty means the event is not sent.
  virtual std::string FilterEvent(const std::string& eventId, const EventParams& params) = 0;
};

}  // namespace Velmora
