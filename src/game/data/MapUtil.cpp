/*
 * Builds the map texts and whole-number distances for the UI, falling back to the plain key or the
 * bare number when there is no localization component.
 */
#include "game/data/MapUtil.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/framework/LocalizationComponent.h"
#include "game/app/GameEntry.h"

namespace Velmora {

std::string MapUtil::GetMapName(int mapId) {
  const std::string key = fmt::format("UI/Map/Name_{}", mapId);
  return GameEntry::Localization ? GameEntry::Localization->GetString(key) : key;
}

std::string MapUtil::GetMapDesc(int mapId) {
  const std::string key = fmt::format("UI/Map/Desc_{}", mapId);
  return GameEntry::Localization ? GameEntry::Localization->GetString(key) : key;
}

std::string MapUtil::GetDistanceText(float distance) {
  const int metres = GetDistance(distance);
  if (!GameEntry::Localization) return std::to_string(metres);
  return GameEntry::Localization->GetString("UI/Game/Distance", metres);
}

int MapUtil::GetDistance(float distance) {
  // NaN has to be caught first: it fails both range checks below and would reach the cast, which
  // is undefined for it.
  if (std::isnan(distance)) return 0;
  // std::nearbyint rounds in the current mode, which is to-nearest-even unless changed.
  const double rounded = std::nearbyint(static_cast<double>(distance));
  // Example of the rounding: 2.5 gives 2 and 3.5 gives 4. The limits are tested before the cast
  // for the same reason as NaN.
  if (rounded >= 2147483647.0) return 2147483647;
  if (rounded <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(rounded);
}

}  // namespace Velmora
