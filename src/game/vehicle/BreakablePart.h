#pragma once
// A loose piece of the vehicle (its own body, held by a joint). While armed (enabled) it counts
// the physics steps in which the squared length of its joint's reaction force is above
// BreakForce; when BreakCount of them have passed it lets go: the joint is switched off, the piece
// flies off with `_throwForce` and `_throwTorque`, and OnBroken runs. A broken piece that is still
// armed vanishes `_disappearTime` seconds later.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class Joint2D;
class Rigidbody2D;
}  // namespace vengine

namespace Velmora {

class BreakablePart : public vengine::Component {
 public:
  /// Matched against the vehicle's break-part records.
  int PartId = 0;
  std::function<void(BreakablePart&)> OnBroken;
  /// Squared length of the joint's reaction force in the latest step.
  float ReactionForce = 0.0f;

  int BreakCount() const { return _breakCount; }
  /// Sets the count and the steps left.
  void SetBreakCount(int count) {
    _breakCount = count;
    _internalCount = count;
  }
  float BreakForce() const { return _breakForce; }
  void SetBreakForce(float force) { _breakForce = force; }
  void SetThrow(vengine::Vector2 velocity, float angularVelocity) {
    _throwForce = velocity;
    _throwTorque = angularVelocity;
  }
  float DisappearTime() const { return _disappearTime; }
  void SetDisappearTime(float seconds) { _disappearTime = seconds; }

  bool IsBroken() const { return _broken; }
  int StepsLeft() const { return _internalCount; }
  vengine::Joint2D* Joint() const { return _joint.get(); }

  /// One physics step of an armed piece (FixedUpdate runs it): reads the joint's reaction into
  /// ReactionForce, then Evaluate.
  void Step(float dt);
  /// The strain rule for the ReactionForce already read.
  void Evaluate(float dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  vengine::Ref<vengine::Joint2D> _joint;
  vengine::Ref<vengine::Rigidbody2D> _rigPart;
  int _breakCount = 3;
  float _breakForce = 100.0f;
  vengine::Vector2 _throwForce;
  float _throwTorque = 0.0f;
  float _disappearTime = 5.0f;
  int _internalCount = 3;
  float _timeInterval = 5.0f;
  bool _broken = false;
  vengine::Vector3 _sourcePosition;
};

}  // namespace Velmora
