#pragma once
// Marks a canvas (and the canvases nested in it) as receiving pointer input. Hits are found by
// the UISystem in draw order, top first, so a caller sees everything under the pointer (a
// tutorial overlay can look past itself and pass the click on).

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace vengine {

class UISystem;

class UIRaycaster : public Component {
 public:
  /// Hits at a screen position among graphics of canvases with a raycaster, top first.
  static std::vector<RaycastResult> RaycastAll(UISystem& system, Vector2 screen);
};

}  // namespace vengine
