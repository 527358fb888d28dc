#pragma once
// The spawn record of the driven vehicle: the entity data plus every physics parameter of the
// chosen vehicle at its current part levels. Built by VehicleComponent::PrepareVehicle, read by
// every vehicle part. Per-wheel arrays are indexed in the order of the wheel joints of the
// vehicle's tire part and have at least one entry per wheel.

#include <string>
#include <string_view>
#include <vector>

#include "game/app/EntityData.h"

namespace Velmora {

class VehicleData : public EntityData {
 public:
  /// Entity id of the driven vehicle.
  static constexpr int VehicleEntityId = 10000;

  VehicleData(int entityId, int typeId) : EntityData(entityId, typeId) {}

  /// Template name; the asset is "Vehicle/" + this name in entity group "Vehicle".
  std::string _templateName;
  std::string_view TemplateName() const { return _templateName; }
  /// Air-control torque factor.
  float _rotationSpeed = 0.0f;
  /// Down-force factor.
  float _downForce = 0.0f;
  /// Wheel motor speed at full throttle, degrees per second.
  float _motorSpeed = 0.0f;
  /// Base maximum torque of one wheel motor.
  float _maximumMotorForce = 0.0f;
  /// Per-frame interpolation factor of the throttle, 0..1.
  float _motorSpeedAcceleration = 0.0f;
  /// Share of _maximumMotorForce each wheel motor gets; 0 is an undriven wheel.
  std::vector<float> _transmissionCoefficients;
  /// Friction of the wheels' contact material.
  float _wheelFriction = 0.0f;
  /// Wheel radius per wheel, world units.
  std::vector<float> _wheelSize;
  /// Wheel mass per wheel.
  std::vector<float> _wheelMass;
  /// Suspension spring frequency, hertz.
  float _frequency = 0.0f;
  /// Suspension damping ratio.
  float _dampingRatio = 0.0f;
  /// Suspension axis angle per wheel, degrees.
  std::vector<float> _suspensionAngle;
  /// Body-side y of every wheel joint anchor.
  float _wheelAnchor = 0.0f;
  /// Tank capacity.
  float _fuel = 0.0f;
  /// Fuel left; the tank part sets it to _fuel when it is set up.
  float _remainFuel = 0.0f;
  /// Fuel used per second of driving.
  float _fuelConsumptionPerSecond = 0.0f;
};

}  // namespace Velmora
