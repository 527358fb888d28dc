/*
 * Once at start, turns each template into an instance, spaces them evenly on a circle in world
 * space, then hangs them under this object so they follow it.
 */
#include "game/world/RotatingGoldStacks.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"

namespace Velmora {

void RotatingGoldStacks::Start() {
  const int n = static_cast<int>(_goldTemplates.size());
  for (int i = 0; i < n; ++i) {
    vengine::SceneObject* instance = _goldTemplates[static_cast<std::size_t>(i)](transform());
    if (!instance) continue;
    // Four templates give 0, 90, 180 and 270 degrees; a null instance leaves its slot empty.
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    instance->transform().SetParent(nullptr, true);
    // Around this object, wherever it stands.
    const vengine::Vector3 centre = transform().position();
    instance->transform().SetPosition({centre.x + _radius * std::cos(angle), centre.y + _radius * std::sin(angle), 0});
    instance->transform().SetRotation(0);
    instance->transform().SetParent(&transform(), true);
  }
}

}  // namespace Velmora
