#pragma once
// A wheel on a sprung axis: the own body is the chassis, the connected body the wheel. The wheel
// turns freely about the connected anchor and slides along the suspension axis against a spring
// of the given frequency and damping ratio (mapped through the bodies' masses).

#include "engine/physics/Joint2D.h"

namespace vengine {

class WheelJoint2D : public Joint2D {
 public:
  bool useMotor() const { return _useMotor; }
  void SetUseMotor(bool on);
  const JointMotor2D& motor() const { return _motor; }
  /// Speed in degrees per second of the wheel relative to the chassis (negative = clockwise).
  void SetMotor(JointMotor2D motor);
  const JointSuspension2D& suspension() const { return _suspension; }
  void SetSuspension(JointSuspension2D suspension);

  /// Wheel spin relative to the chassis, degrees per second, counter-clockwise positive.
  float jointSpeed() const;
  /// Displacement along the suspension axis, metres.
  float jointTranslation() const;
  /// Motor torque in the latest step, N·m.
  float motorTorque() const;

 protected:
  NativeJoint* CreateNative(NativeBody* a, NativeBody* b, bool pinnedToWorld) override;
  void OnNativeCreated() override;
  bool CanPinToWorld() const override { return false; }

 private:
  JointMotor2D _motor;
  JointSuspension2D _suspension;
  bool _useMotor = false;
};

}  // namespace vengine
