#pragma once
// Pictures of the garage drawn in code, used until (or instead of) the picture files: a side
// view of each vehicle, tinted per vehicle.

#include <string>

namespace Velmora {

class MenuArt {
 public:
  /// The sprite name of the drawn side view of the vehicle with this template name.
  static std::string VehicleSprite(const std::string& templateName);
};

}  // namespace Velmora
