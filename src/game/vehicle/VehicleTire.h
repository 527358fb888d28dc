#pragma once
// The wheels: the wheel joints in wheel order (this order indexes every per-wheel array of the
// vehicle's data), the wheel bodies, circle colliders and ground probes found through them, the
// dust effects, and the motor hooks of the drive train.
//
//   OnBraked       every motor on, target 0, torque 2 × maximumMotorForce (wheels locked)
//   OnAccelerated  motor i on, target −(throttle × motorSpeed), torque maximumMotorForce × coefficient i
//   OnReleased     every motor off (also each frame while dead)

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/vehicle/ISupportable.h"
#include "game/vehicle/VehicleDriveablePart.h"

namespace vengine {
class WheelJoint2D;
class Rigidbody2D;
class CircleCollider2D;
}  // namespace vengine

namespace Velmora {

class GroundCheck;
class WheelDust;

class VehicleTire : public VehicleDriveablePart, public ISupportable {
 public:
  /// The wheel joints in wheel order and one optional dust effect per wheel (entries may be
  /// null). Finds each joint's wheel body, its circle collider and its ground probe.
  void SetWheels(std::vector<vengine::WheelJoint2D*> wheels, std::vector<WheelDust*> effects = {});

  void Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) override;

  bool IsOnGround() const override;
  bool AnyOnGround() const override;
  float GetRPM() const override;

  int WheelCount() const { return static_cast<int>(_wheels.size()); }
  vengine::WheelJoint2D* Wheel(int i) const { return _wheels.at(static_cast<std::size_t>(i)).get(); }
  vengine::Rigidbody2D* WheelBody(int i) const { return _wheelBodies.at(static_cast<std::size_t>(i)).get(); }
  GroundCheck* WheelGroundCheck(int i) const { return _wheelGroundChecks.at(static_cast<std::size_t>(i)).get(); }
  vengine::CircleCollider2D* WheelCollider(int i) const { return _wheelColliders.at(static_cast<std::size_t>(i)).get(); }
  /// Index of the main wheel (largest transmission coefficient, lowest index on ties), -1 without wheels.
  int MainWheelIndex() const { return _mainWheelIndex; }
  vengine::WheelJoint2D* MainWheel() const { return _mainWheels.get(); }

 protected:
  void OnAccelerated() override;
  void OnBraked() override;
  void OnReleased() override;
  void OnDead() override { OnReleased(); }

 private:
  float Coefficient(std::size_t i) const;
  void PlayEffects();
  void StopEffects();

  std::vector<vengine::Ref<vengine::WheelJoint2D>> _wheels;
  std::vector<vengine::Ref<WheelDust>> _wheelEffects;
  std::vector<vengine::Ref<vengine::Rigidbody2D>> _wheelBodies;
  std::vector<vengine::Ref<vengine::CircleCollider2D>> _wheelColliders;
  std::vector<vengine::Ref<GroundCheck>> _wheelGroundChecks;
  vengine::Ref<vengine::WheelJoint2D> _mainWheels;
  int _mainWheelIndex = -1;
  std::shared_ptr<vengine::PhysicsMaterial2D> _wheelMaterial;
};

}  // namespace Velmora
