#pragma once
// Map texts for the UI.

#include <string>

namespace Velmora {

class MapUtil {
 public:
  /// The localised text of "UI/Map/Name_{0}" with the map id.
  static std::string GetMapName(int mapId);
  /// The localised text of "UI/Map/Desc_{0}" with the map id.
  static std::string GetMapDesc(int mapId);
  /// The localised format "UI/Game/Distance" filled with GetDistance(distance).
  static std::string GetDistanceText(float distance);
  /// The distance rounded to the nearest integer, a half to the even neighbour; clamped to the
  /// int range (a NaN gives 0).
  static int GetDistance(float distance);
};

}  // namespace Velmora
