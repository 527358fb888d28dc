#pragma once
// How game code raises named analytics events: the four common parameters that describe the
// player's progress are added to every event ("CountRound", "LifetimeDay", and, when the map
// and vehicle catalogues exist, "Map1_MaxDistance" and "Car1_SumPrompt").

#include <functional>
#include <optional>
#include <string>

#include "game/analytics/AnalysisTypes.h"

namespace Velmora {

class AnalysisComponent;

class AnalysisExtension {
 public:
  /// Sends `eventId` with the common parameters only.
  static void OnCustomEvent(AnalysisComponent& analysis, const std::string& eventId);
  /// Adds the common parameters to `params`, sends, and returns `params` to the reference pool
  /// (the façade keeps its own copy when it queues the event).
  static void OnCustomEvent(AnalysisComponent& analysis, const std::string& eventId, AnalysisParams* params);
  static void AddCommonParam(AnalysisParams& params);

  /// Whole days from the local calendar date of `installTime` to that of `now` (Unix seconds),
  /// plus 1: the day of installation is day 1.
  static int LifetimeDay(std::int64_t installTime, std::int64_t now);

  /// The selected map's best distance (world units), or nothing when no map is selected. Set by
  /// the map catalogue; read only when GameEntry::Map exists.
  static inline std::function<std::optional<float>()> SelectedMapMaxDistance;
  /// The sum of the part levels of the selected vehicle, or nothing when none is selected. Set
  /// by the vehicle catalogue; read only when GameEntry::Vehicle exists.
  static inline std::function<std::optional<int>()> SelectedVehicleSumLevels;
};

}  // namespace Velmora
