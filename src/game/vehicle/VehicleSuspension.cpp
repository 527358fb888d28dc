/*
 * Applies the data's spring settings to each wheel joint, then moves the wheel bodies to match.
 * SetWheels must run before Setup, and its order matters because the index selects the suspension
 * angle.
 */
#include "game/vehicle/VehicleSuspension.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/data/VehicleData.h"

namespace Velmora {

void VehicleSuspension::SetWheels(std::vector<vengine::WheelJoint2D*> wheels) {
  _wheels.assign(wheels.begin(), wheels.end());
}

void VehicleSuspension::Setup(IVehicle*, std::shared_ptr<VehicleData> partData) {
  if (!partData) return;
  for (std::size_t i = 0; i < _wheels.size(); ++i) {
    vengine::WheelJoint2D* joint = _wheels[i].get();
    if (!joint) continue;
    vengine::JointSuspension2D s;
    s.frequency = partData->_frequency;
    s.dampingRatio = partData->_dampingRatio;
    // Wheels beyond the end of the angle table get 90.
    s.angle = i < partData->_suspensionAngle.size() ? partData->_suspensionAngle[i] : 90.0f;
    joint->SetSuspension(s);
    // Anchors live in the body's frame (metres); the table's height is in vehicle units.
    const float scale = std::fabs(joint->transform().lossyScale().y);
    // Only the height comes from the data; x stays as the joint has it. A _wheelAnchor of −0.5 at
    // scale 0.4 gives −0.2, and a zero scale counts as 1.
    const vengine::Vector2 anchor{joint->anchor().x, partData->_wheelAnchor * (scale > 0.0f ? scale : 1.0f)};
    joint->SetConnectedAnchor({0.0f, 0.0f});
    joint->SetAnchor(anchor);
    vengine::Rigidbody2D* chassis = joint->attachedRigidbody();
    vengine::Rigidbody2D* wheel = joint->connectedBody();
    if (chassis && wheel) {
      // Changing the anchor alone would leave the wheel away from it, so the wheel is placed at
      // the anchor turned by the chassis angle. At 90 degrees, anchor (1, −0.2) becomes an offset
      // of (0.2, 1).
      const float r = chassis->rotation() * vengine::Mathf::Deg2Rad;
      const vengine::Vector2 p = chassis->position();
      wheel->SetPosition({p.x + std::cos(r) * anchor.x - std::sin(r) * anchor.y,
                          p.y + std::sin(r) * anchor.x + std::cos(r) * anchor.y});
    }
  }
}

}  // namespace Velmora
