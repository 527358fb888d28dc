#pragma once
// What a vehicle offers its parts: motion read-outs, rotation control and life state.
// Angles in degrees, angular speeds in degrees per second, counter-clockwise positive.

#include "engine/core/Math.h"

namespace Velmora {

class IVehicle {
 public:
  virtual ~IVehicle() = default;
  virtual vengine::Vector2 GetVelocity() const = 0;
  virtual float GetAngularVelocity() const = 0;
  /// Adds a torque of `force` to the body for one physics step.
  virtual void Rotate(float force) = 0;
  /// The vehicle entity flips and strengthens the spin; the test rig stops it.
  virtual void CancelAngularVelocity() = 0;
  virtual bool IsDead() const = 0;
  /// Every wheel touches the ground.
  virtual bool IsOnGround() const = 0;
};

}  // namespace Velmora
