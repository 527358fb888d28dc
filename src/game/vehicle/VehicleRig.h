#pragma once
// What the template loader remembers about a built vehicle: the wheel joints in wheel order,
// each joint's authored anchor and each probe's authored size (in vehicle units), and the scale
// they were last applied at.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace velmora {
class Joint2D;
class WheelJoint2D;
}  // namespace velmora

namespace Velmora {

class GroundCheck;

class VehicleRig : public velmora::Component {
 public:
  struct Anchor {
    velmora::Ref<velmora::Joint2D> joint;
    velmora::Vector2 anchor;
  };
  struct Probe {
    velmora::Ref<GroundCheck> probe;
    float distance = 0.2f;
  };

  std::string templateName;
  std::string art;
  std::vector<velmora::Ref<velmora::WheelJoint2D>> wheels;
  std::vector<Anchor> anchors;
  std::vector<Probe> probes;
  float appliedScale = 1.0f;
};

}  // namespace Velmora
