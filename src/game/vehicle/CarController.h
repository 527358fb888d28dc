#pragma once
// The test rig's vehicle: the parts of a vehicle template driven with a VehicleData filled in
// by hand, without the entity machinery. Behaves like VehicleEntity except: CancelAngularVelocity
// stops the spin, MaxSpeed is the motor speed (degrees per second), and there is no height probe,
// no down force and no item pick-up.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/IVehicle.h"

namespace vengine {
class Rigidbody2D;
}

namespace Velmora {

class VehicleData;
class IVehiclePart;
class IDriveable;
class ISupportable;
class VehicleEnergyPart;
class DeadFromHeadHit;

class CarController : public vengine::Component, public IVehicle {
 public:
  /// The parameters; set before the controller starts.
  std::shared_ptr<VehicleData> _data;

  void Gas();
  void ReleaseGas();
  void Brake();
  void ReleaseBrake();
  void Stop();

  vengine::Vector2 GetVelocity() const override;
  float GetAngularVelocity() const override;
  void Rotate(float force) override;
  void CancelAngularVelocity() override;
  bool IsDead() const override;
  bool IsOnGround() const override;

  bool IsGas() const { return _isGas; }
  bool IsBaked() const { return _isBaked; }
  float RPM() const;
  /// The motor speed, degrees per second.
  float MaxSpeed() const;
  bool IsDriverDown() const;
  bool AnyOnGround() const;
  vengine::Rigidbody2D* Body() const { return _rbCar.get(); }
  VehicleEnergyPart* EnergyPart() const { return _energyPart; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  vengine::Ref<vengine::Rigidbody2D> _rbCar;
  vengine::Ref<DeadFromHeadHit> _deadFromHeadHit;
  std::vector<IVehiclePart*> _vehicleParts;
  std::vector<IDriveable*> _driveables;
  VehicleEnergyPart* _energyPart = nullptr;
  ISupportable* _supportablePart = nullptr;
  bool _isBaked = false;
  bool _isGas = false;
};

}  // namespace Velmora
