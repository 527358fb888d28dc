#pragma once
// The driven vehicle: the root of a vehicle template shown by the entity manager with a
// VehicleData. It finds its parts, hands them the data at every showing, fans the pedals out to
// the drivable parts, measures the height above the road and presses the vehicle onto it while
// every wheel is down, and turns road items any of its parts touches into fuel and currency.
//
//   EntityExtension::ShowVehicle<VehicleEntity>(*GameEntry::Entity, vehicleData);
//   vehicle->Gas(); vehicle->ReleaseBrake();      // every frame while the run is under way
//   vehicle->IsDead(), FuelAmount(), IsNotOnGround(), Height, ...
//   vehicle->Stop();                              // when the run is over
//
// Each physics step (skipped while dead): Height = origin y − the road below (ray 100 units down,
// layer "Ground" only, 0 on a miss); with all wheels down a force −up × downForce × speed along the
// vehicle's own down axis.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/app/Entity.h"
#include "game/vehicle/ICollectableItem.h"
#include "game/vehicle/IVehicle.h"

namespace vengine {
class Rigidbody2D;
class HingeJoint2D;
class Collider2D;
}  // namespace vengine

namespace Velmora {

class VehicleData;
class IVehiclePart;
class IDriveable;
class ISupportable;
class VehicleEnergyPart;
class DeadFromHeadHit;

enum class VehicleDeadType { OutOfFuel = 0, DriverDown = 1 };

class VehicleEntity : public Entity, public IVehicle, public IItemCollector {
 public:
  static constexpr float HeightRayLength = 100.0f;

  /// The data of the current showing.
  std::shared_ptr<VehicleData> Data;
  /// Distance from the origin down to the road, refreshed each physics step.
  float Height = 0.0f;

  // --- Commands (the run controller forwards the pedals while the run is under way) -----------
  void Gas();
  void ReleaseGas();
  void Brake();
  void ReleaseBrake();
  /// Ends the work of every drivable part (engine sound off).
  void Stop();
  /// The thrown-in start: sets the body's velocity and spin (degrees per second) directly.
  void ThrowIn(vengine::Vector2 velocity, float angularVelocity);

  // --- IVehicle ------------------------------------------------------------------------------
  vengine::Vector2 GetVelocity() const override;
  float GetAngularVelocity() const override;
  void Rotate(float force) override;
  void CancelAngularVelocity() override;
  bool IsDead() const override;
  bool IsOnGround() const override;

  // --- Read-outs -----------------------------------------------------------------------------
  bool IsGas() const { return _isGas; }
  bool IsBaked() const { return _isBaked; }
  bool IsOperating() const { return _isGas || _isBaked; }
  /// |wheel speed| of the main driven wheel, degrees per second.
  float RPM() const;
  float AngularVelocity() const { return GetAngularVelocity(); }
  /// No wheel touches the ground.
  bool IsNotOnGround() const;
  /// Fuel gauge, remain / capacity (may read slightly below 0 at the end).
  float FuelAmount() const;
  bool IsDriverDown() const;
  /// Top speed, world units per second.
  float MaxSpeed() const { return _maxVelocity; }
  /// Why the vehicle is dead (driver down wins); meaningful only while IsDead().
  VehicleDeadType DeadType() const;

  vengine::Rigidbody2D* Body() const { return _rbCar.get(); }
  ISupportable* SupportablePart() const { return _supportablePart; }
  VehicleEnergyPart* EnergyPart() const { return _energyPart; }
  const std::vector<IDriveable*>& Driveables() const { return _driveables; }
  DeadFromHeadHit* HeadWatcher() const { return _deadFromHeadHit.get(); }

  /// The force the road press applies this step: −up × downForce × speed with every wheel down,
  /// zero otherwise.
  vengine::Vector2 CurrentDownForce() const;

  /// The spin after CancelAngularVelocity: w = ω × coef; w < 0 → max(−w, benchmark), else
  /// min(−w, −benchmark).
  static float ReversedSpin(float angularVelocity, float coef, float benchmark);

  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  /// A road item touched by any part of this vehicle: a fuel can fills the tank, gold and gems go
  /// to their balances (notified, area 1). False while the vehicle is not shown with its data.
  bool Collect(const ICollectableItem& item) override;

  /// What the road paid since this showing: gold from coins, fuel cans, gems.
  struct PickUps {
    int gold = 0;
    int fuelCans = 0;
    int gems = 0;
  };
  const PickUps& PickedUp() const { return _pickedUp; }

 protected:
  void FixedUpdate() override;

 private:
  void OnDriverDead();

  vengine::Ref<vengine::Rigidbody2D> _rbCar;
  vengine::Ref<DeadFromHeadHit> _deadFromHeadHit;
  vengine::Ref<vengine::Rigidbody2D> _rbHead;
  vengine::Ref<vengine::Rigidbody2D> _rbBody;
  vengine::Ref<vengine::HingeJoint2D> _hjBody;
  std::vector<IVehiclePart*> _vehicleParts;
  std::vector<IDriveable*> _driveables;
  VehicleEnergyPart* _energyPart = nullptr;
  ISupportable* _supportablePart = nullptr;
  bool _isBaked = false;
  bool _isGas = false;
  float _maxVelocity = 0.0f;
  PickUps _pickedUp;
  bool _initialised = false;
};

}  // namespace Velmora
