#pragma once
// A pin about the anchor. The joint angle is the own body's rotation relative to the connected
// body (or to the world) since the joint was built, degrees, counter-clockwise positive.

#include "engine/physics/Joint2D.h"

namespace vengine {

class HingeJoint2D : public Joint2D {
 public:
  bool useLimits() const { return _useLimits; }
  void SetUseLimits(bool on);
  const JointAngleLimits2D& limits() const { return _limits; }
  /// Degrees; min above max is swapped. Applies at once to a built joint.
  void SetLimits(JointAngleLimits2D limits);
  bool useMotor() const { return _useMotor; }
  void SetUseMotor(bool on);
  const JointMotor2D& motor() const { return _motor; }
  void SetMotor(JointMotor2D motor);

  /// Degrees.
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;

 protected:
  NativeJoint* CreateNative(NativeBody* a, NativeBody* b, bool pinnedToWorld) override;

 private:
  JointAngleLimits2D _limits;
  JointMotor2D _motor;
  bool _useLimits = false;
  bool _useMotor = false;
  float _referenceAngle = 0.0f;  // radians, taken at the first build
};

}  // namespace vengine
