#pragma once
// Loose trim whose own joint strength is exceeded: unless the driver is already down, its
// colliders switch off and the object goes 3 seconds later.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vengine {
class Collider2D;
}

namespace Velmora {

class JointBreakHandler : public vengine::Component {
 public:
  static constexpr float DestroyDelay = 3.0f;
  void OnJointBreak2D(vengine::Joint2D& joint) override;
  bool IsGoing() const { return _destroyIn >= 0.0f; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<vengine::Ref<vengine::Collider2D>> _colliders;
  float _destroyIn = -1.0f;
};

/// The driver's state of the vehicle above `object` (false when there is none).
bool IsDriverDownAbove(const vengine::SceneObject& object);

}  // namespace Velmora
