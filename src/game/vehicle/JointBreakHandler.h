#pragma once
// Loose trim whose own joint strength is exceeded: unless the driver is already down, its
// colliders switch off and the object goes 3 seconds later.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace velmora {
class Collider2D;
}

namespace Velmora {

class JointBreakHandler : public velmora::Component {
 public:
  static constexpr float DestroyDelay = 3.0f;
  void OnJointBreak2D(velmora::Joint2D& joint) override;
  bool IsGoing() const { return _destroyIn >= 0.0f; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<velmora::Ref<velmora::Collider2D>> _colliders;
  float _destroyIn = -1.0f;
};

/// The driver's state of the vehicle above `object` (false when there is none).
bool IsDriverDownAbove(const velmora::SceneObject& object);

}  // namespace Velmora
