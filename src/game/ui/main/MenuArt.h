#pragma once
// Pictures of the garage drawn in code, used until (or instead of) the picture files.

#include <string>

namespace Velmora {

class MenuArt {
 public:
  /// The sprite name of the side view of the vehicle with this template name, drawn from its
  /// template by the run's own vehicle painters; empty (logged) when the template cannot be read.
  static std::string VehicleSprite(const std::string& templateName);
};

}  // namespace Velmora
