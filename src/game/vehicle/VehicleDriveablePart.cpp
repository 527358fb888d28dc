/*
 * Turns held pedals into an eased throttle once per frame and, while the vehicle is alive, into a
 * choice between braking, driving and coasting once per physics step. The two ticks meet in
 * _moveInput, and subclasses act through the hooks called here. Setup must come first: without a
 * vehicle and its data both ticks do nothing.
 */
#include "game/vehicle/VehicleDriveablePart.h"

#include "engine/core/Math.h"
#include "game/data/VehicleData.h"
#include "game/vehicle/IVehicle.h"

namespace Velmora {

// The motor speed is in degrees per second: 720 with wheel size 0.5 is 2 turns × 2π × 0.5, about
// 6.28 units per second.
float VehicleDriveablePart::TopSpeed(float motorSpeed, float wheelSize) {
  constexpr float Pi = 3.1415927f;
  return motorSpeed / 360.0f * 2.0f * Pi * wheelSize;
}

void VehicleDriveablePart::Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) {
  _vehicle = vehicle;
  _partData = std::move(partData);
  const float wheel0 = _partData && !_partData->_wheelSize.empty() ? _partData->_wheelSize[0] : 0.0f;
  _maxVelocity = _partData ? TopSpeed(_partData->_motorSpeed, wheel0) : 0.0f;
}

void VehicleDriveablePart::TickThrottle() {
  if (!_vehicle || !_partData) return;
  if (_vehicle->IsDead()) {
    OnDead();
    return;
  }
  const float t = _partData->_motorSpeedAcceleration;
  if (_isBaked) {
    _moveInput = vengine::Mathf::Lerp(_moveInput, -1.0f, t);
    OnPreparedBraking();
  } else if (_isGas) {
    _moveInput = vengine::Mathf::Lerp(_moveInput, 1.0f, t);
    OnPreparedAccelerating();
  } else {
    _moveInput = 0.0f;
    OnPreparedReleasing();
  }
  OnWork();
}

void VehicleDriveablePart::TickDrive() {
  if (!_vehicle || !_partData || _vehicle->IsDead()) return;
  const vengine::Vector2 v = _vehicle->GetVelocity();
  if (_isBaked && v.x > 0.0f && _vehicle->IsOnGround()) {
    OnBraked();
    return;
  }
  // The exact comparison works because releasing both pedals sets the throttle to precisely 0
  // rather than easing it there.
  if (_moveInput == 0.0f) {
    OnReleased();
  } else if (v.Length() > _maxVelocity && ((v.x > 0.0f && _isGas) || (v.x < 0.0f && _isBaked))) {
    OnReleased();
  } else {
    OnAccelerated();
  }
  CheckRotation();
}

}  // namespace Velmora
