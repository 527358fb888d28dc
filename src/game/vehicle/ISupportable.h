#pragma once
// The part that carries the vehicle on the road: ground contact and wheel speed.

namespace Velmora {

class ISupportable {
 public:
  virtual ~ISupportable() = default;
  /// Every wheel touches the ground (no wheels counts as on the ground).
  virtual bool IsOnGround() const = 0;
  /// At least one wheel touches the ground.
  virtual bool AnyOnGround() const = 0;
  /// Signed joint speed of the main driven wheel, degrees per second; negative rolling forward.
  virtual float GetRPM() const = 0;
};

}  // namespace Velmora
