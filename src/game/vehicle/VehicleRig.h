#pragma once
// What the template loader remembers about a built vehicle: the wheel joints in wheel order,
// each joint's authored anchor and each probe's authored size (in vehicle units), and the scale
// they were last applied at.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class Joint2D;
class WheelJoint2D;
}  // namespace vengine

namespace Velmora {

class GroundCheck;

class VehicleRig : public vengine::Component {
 public:
  struct Anchor {
    vengine::Ref<vengine::Joint2D> joint;
    vengine::Vector2 anchor;
  };
  struct Probe {
    vengine::Ref<GroundCheck> probe;
    float distance = 0.2f;
  };

  std::string templateName;
  std::string art;
  std::vector<vengine::Ref<vengine::WheelJoint2D>> wheels;
  std::vector<Anchor> anchors;
  std::vector<Probe> probes;
  float appliedScale = 1.0f;
};

}  // namespace Velmora
