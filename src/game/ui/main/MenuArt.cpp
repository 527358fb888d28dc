/*
 * Draws a vehicle's side view under a name built from its template, and reuses the cached picture
 * on later requests.
 */
#include "game/ui/main/MenuArt.h"

#include "game/app/GameArt.h"
#include "game/app/VelmoraLogger.h"
#include "game/vehicle/VehicleArt.h"
#include "game/vehicle/VehicleTemplate.h"

namespace Velmora {

std::string MenuArt::VehicleSprite(const std::string& templateName) {
  const std::string name = "menu/vehicle/" + templateName;
  vengine::SpriteCache* cache = GameArt::Cache();
  // Without a cache the name is returned with nothing drawn; a cached name skips reading the
  // template.
  if (!cache || cache->Has(name)) return name;
  VehicleLook look;
  std::string error;
  if (!VehicleTemplate::ReadLook(templateName, look, error)) {
    VelmoraLogger::LogError("MenuArt", "no garage picture for '" + templateName + "': " + error);
    return {};
  }
  GameArt::Ensure(name, VehicleArt::Portrait(look));
  return name;
}

}  // namespace Velmora
