/*
 * Checks every frame whether the driver is down, and then disables the joint.
 */
#include "game/vehicle/JointBreakWhenDead.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Joint2D.h"
#include "game/vehicle/JointBreakHandler.h"

namespace Velmora {

void JointBreakWhenDead::Update() {
  if (!_looked) {
    // Set even when no joint is found, so the search runs only once.
    _looked = true;
    _joint = GetComponent<vengine::Joint2D>();
  }
  vengine::Joint2D* joint = _joint.get();
  if (!joint || !joint->connectedBody()) return;
  if (IsDriverDownAbove(sceneObject())) joint->SetEnabled(false);
}

}  // namespace Velmora
