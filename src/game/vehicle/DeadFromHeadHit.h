#pragma once
// The driver's head watcher, next to the head's hinge joint. The first physics step in which
// the head touches a collider tagged "Ground" puts the driver down for good (until the head
// object is enabled again): the head hinge loosens to −90..90 degrees, "dead" plays once and the
// vehicle's death reaction runs. Developer invincibility (developer mode on and the invincible
// switch set) ignores every contact.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace vengine {
class HingeJoint2D;
class Collider2D;
}  // namespace vengine

namespace Velmora {

class DeadFromHeadHit : public vengine::Component {
 public:
  static constexpr const char* GroundTag = "Ground";

  bool IsDead = false;
  std::function<void()> OnDead;

  vengine::HingeJoint2D* HeadHinge() const { return _headHinge.get(); }
  /// The head's limits as the template set them.
  const vengine::JointAngleLimits2D& HeadLimits() const { return _headLimits; }

  /// Handles one contact of the head with `other` (the collision callback and every step while
  /// touching call it).
  void OnHeadContact(const vengine::Collider2D& other);
  static bool IsInvincible();

  void OnCollisionEnter2D(const vengine::Collision2D& collision) override;
  void OnCollisionExit2D(const vengine::Collision2D& collision) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void Die();

  vengine::Ref<vengine::HingeJoint2D> _headHinge;
  vengine::JointAngleLimits2D _headLimits;
  bool _headUsedLimits = false;
  std::vector<vengine::Ref<vengine::Collider2D>> _touching;
};

}  // namespace Velmora
