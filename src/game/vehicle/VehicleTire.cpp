/*
 * Connects the vehicle's data to its physical wheels: mass, radius and grip at setup, motor
 * targets and torques while driving. SetWheels fills five parallel lists that share one index, and
 * Setup must follow it, because it picks the main wheel and applies the data through those lists.
 * The On... hooks then switch the joint motors, and accelerating also feeds each driven wheel's
 * speed to its dust effect.
 */
#include "game/vehicle/VehicleTire.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/data/VehicleData.h"
#include "game/vehicle/GroundCheck.h"
#include "game/vehicle/IVehicle.h"
#include "game/vehicle/WheelDust.h"

namespace Velmora {

void VehicleTire::SetWheels(std::vector<vengine::WheelJoint2D*> wheels, std::vector<WheelDust*> effects) {
  _wheels.clear();
  _wheelEffects.clear();
  _wheelBodies.clear();
  _wheelColliders.clear();
  _wheelGroundChecks.clear();
  // Each list gets an entry for each joint, null where something is missing, so that index i means
  // the same wheel in all of them. Skipping a null joint would shift the later wheels onto the
  // wrong data.
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    vengine::WheelJoint2D* joint = wheels[i];
    _wheels.emplace_back(joint);
    _wheelEffects.emplace_back(i < effects.size() ? effects[i] : nullptr);
    vengine::Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
    _wheelBodies.emplace_back(body);
    _wheelColliders.emplace_back(body ? body->sceneObject().GetComponent<vengine::CircleCollider2D>() : nullptr);
    _wheelGroundChecks.emplace_back(body ? body->sceneObject().GetComponent<GroundCheck>() : nullptr);
  }
}

float VehicleTire::Coefficient(std::size_t i) const {
  // A wheel without an entry in the data counts as undriven: it gets no motor torque when
  // accelerating and throws no dust.
  if (!_partData || i >= _partData->_transmissionCoefficients.size()) return 0.0f;
  return _partData->_transmissionCoefficients[i];
}

void VehicleTire::Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) {
  VehicleDriveablePart::Setup(vehicle, std::move(partData));
  // Main wheel: the largest coefficient, the lowest index on ties, wheel 0 when none drives.
  _mainWheelIndex = _wheels.empty() ? -1 : 0;
  float best = 0.0f;
  for (std::size_t i = 0; i < _wheels.size(); ++i) {
    // The strict comparison keeps the first of equal wheels: coefficients 0.2, 0.4, 0.4 select
    // index 1.
    if (Coefficient(i) > best) {
      best = Coefficient(i);
      _mainWheelIndex = static_cast<int>(i);
    }
  }
  _mainWheels = _mainWheelIndex >= 0 ? _wheels[static_cast<std::size_t>(_mainWheelIndex)] : nullptr;
  if (!_partData) return;

  // One material for every wheel, so they all grip alike.
  _wheelMaterial = std::make_shared<vengine::PhysicsMaterial2D>();
  _wheelMaterial->friction = _partData->_wheelFriction;
  for (std::size_t i = 0; i < _wheels.size(); ++i) {
    // Wheels beyond the end of the mass or size array keep the mass and radius they already have.
    if (vengine::Rigidbody2D* body = _wheelBodies[i].get(); body && i < _partData->_wheelMass.size()) {
      body->SetMass(_partData->_wheelMass[i]);
    }
    if (vengine::CircleCollider2D* c = _wheelColliders[i].get()) {
      c->SetSharedMaterial(_wheelMaterial);
      if (i < _partData->_wheelSize.size()) c->SetRadius(_partData->_wheelSize[i]);
    }
    if (WheelDust* dust = _wheelEffects[i].get(); dust && i < _partData->_wheelSize.size()) {
      // The collider radius is in the wheel's local units, while dust is placed in world units,
      // hence the scale. The absolute value keeps a mirrored wheel's radius positive: size 0.4 at
      // scale -1.5 gives 0.6.
      dust->radius = _partData->_wheelSize[i] * std::fabs(dust->transform().lossyScale().x);
    }
  }
}

// True when no wheel fails the test: a wheel without a probe counts as airborne, and an empty
// wheel list gives true. AnyOnGround skips missing probes and gives false for an empty list.
bool VehicleTire::IsOnGround() const {
  for (const auto& probe : _wheelGroundChecks) {
    if (!probe || !probe->IsGrounded) return false;
  }
  return true;
}

bool VehicleTire::AnyOnGround() const {
  for (const auto& probe : _wheelGroundChecks) {
    if (probe && probe->IsGrounded) return true;
  }
  return false;
}

// The main wheel's joint speed as the joint reports it, sign included; 0 when there is no main
// wheel.
float VehicleTire::GetRPM() const {
  vengine::WheelJoint2D* main = _mainWheels.get();
  return main ? main->jointSpeed() : 0.0f;
}

void VehicleTire::OnBraked() {
  const float torque = _partData ? _partData->_maximumMotorForce * 2.0f : 0.0f;
  for (auto& w : _wheels) {
    if (vengine::WheelJoint2D* joint = w.get()) {
      joint->SetMotor({0.0f, torque});
      joint->SetUseMotor(true);
    }
  }
}

void VehicleTire::OnAccelerated() {
  if (!_partData) return;
  // Driving forward is a negative joint speed here: throttle 1 with a motor speed of 1000 gives a
  // target of -1000.
  const float target = -(_moveInput * _partData->_motorSpeed);
  for (std::size_t i = 0; i < _wheels.size(); ++i) {
    if (vengine::WheelJoint2D* joint = _wheels[i].get()) {
      // The wheels share one target speed and differ in torque. A coefficient of 0 leaves a motor
      // with no torque to reach that target.
      joint->SetMotor({target, _partData->_maximumMotorForce * Coefficient(i)});
      joint->SetUseMotor(true);
    }
  }
  // Dust belongs to the phase of gaining speed; once the vehicle reaches _maxVelocity the effects
  // stop although the motors stay on.
  if (_vehicle && _vehicle->GetVelocity().Length() < _maxVelocity) {
    PlayEffects();
  } else {
    StopEffects();
  }
}

void VehicleTire::OnReleased() {
  for (auto& w : _wheels) {
    if (vengine::WheelJoint2D* joint = w.get()) joint->SetUseMotor(false);
  }
  StopEffects();
}

void VehicleTire::PlayEffects() {
  if (!_partData || _partData->_motorSpeed == 0.0f) return;
  for (std::size_t i = 0; i < _wheels.size(); ++i) {
    WheelDust* dust = _wheelEffects[i].get();
    vengine::WheelJoint2D* joint = _wheels[i].get();
    if (!dust || !joint || Coefficient(i) <= 0.0f) continue;
    // Share of full emission: a joint speed of 500 against a motor speed of 1000 with coefficient
    // 0.6 gives 0.3, which WheelDust turns into 9 puffs per second at its default maxRate. The
    // outer absolute value covers a negative motor speed.
    dust->rateOverTime = std::fabs(std::fabs(joint->jointSpeed()) / _partData->_motorSpeed * Coefficient(i));
    if (!dust->isPlaying()) dust->Play();
  }
}

void VehicleTire::StopEffects() {
  for (auto& e : _wheelEffects) {
    if (WheelDust* dust = e.get()) dust->Stop();
  }
}

}  // namespace Velmora
