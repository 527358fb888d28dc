#pragma once
// Base of every drivable part (tires, engine). Each part keeps its own throttle that eases
// towards +1 (gas) or −1 (brake) once per frame, and decides once per physics step between
// braking, driving and coasting:
//
//   per frame  dead → OnDead | brake → ease to −1, OnPreparedBraking | gas → ease to +1,
//              OnPreparedAccelerating | neither → throttle 0 at once, OnPreparedReleasing; then OnWork
//   per step   (alive only) brake held, rolling forward (velocity x > 0), all wheels down → OnBraked
//              (and no air control this step); else throttle 0 → OnReleased; above top speed in the
//              driven direction → OnReleased; otherwise OnAccelerated; then CheckRotation
//
// Brake wins when both pedals are held. The easing is per frame, not per second.

#include <memory>

#include "engine/core/Component.h"
#include "game/vehicle/IDriveable.h"
#include "game/vehicle/IVehiclePart.h"

namespace Velmora {

class IVehicle;
class VehicleData;

class VehicleDriveablePart : public vengine::Component, public IVehiclePart, public IDriveable {
 public:
  void Accelerate() override { _isGas = true; }
  void Brake() override { _isBaked = true; }
  void ReleaseAccelerate() override { _isGas = false; }
  void ReleaseBrake() override { _isBaked = false; }

  /// Keeps the vehicle and its data and computes the top speed.
  void Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) override;
  void StopWorking() override {}

  /// The frame routine (Update runs it).
  void TickThrottle();
  /// The physics-step routine (FixedUpdate runs it).
  void TickDrive();

  float MoveInput() const { return _moveInput; }
  bool IsGas() const { return _isGas; }
  bool IsBaked() const { return _isBaked; }
  /// Top speed, world units per second: rim speed of wheel 0 at motor speed.
  float MaxVelocity() const { return _maxVelocity; }
  const std::shared_ptr<VehicleData>& PartData() const { return _partData; }

  /// motorSpeed / 360 × 2π × wheelSize (π = 3.1415927).
  static float TopSpeed(float motorSpeed, float wheelSize);

 protected:
  void Update() override { TickThrottle(); }
  void FixedUpdate() override { TickDrive(); }

  virtual void OnPreparedBraking() {}
  virtual void OnPreparedAccelerating() {}
  virtual void OnPreparedReleasing() {}
  virtual void OnAccelerated() {}
  virtual void OnBraked() {}
  virtual void OnReleased() {}
  virtual void OnWork() {}
  virtual void CheckRotation() {}
  virtual void OnDead() {}

  IVehicle* _vehicle = nullptr;
  std::shared_ptr<VehicleData> _partData;
  bool _isBaked = false;
  bool _isGas = false;
  float _moveInput = 0.0f;
  float _maxVelocity = 0.0f;
};

}  // namespace Velmora
