#pragma once
// The engine: a second drivable part sharing the throttle of the tires. Per frame it shapes the
// engine sound (pitch and volume ease 1 % per frame towards 1.5 / 0.3 on gas, 1 / 0.1 otherwise)
// and drains the tank from the frame after the first frame with every wheel down. Per physics
// step, while no wheel touches the ground, it steers the rotation: the first press against the
// current spin in a flight flips the spin (CancelAngularVelocity), and every step adds a torque of
// throttle × rotationSpeed × step length (gas turns counter-clockwise, nose up).

#include <optional>

#include "engine/core/Ref.h"
#include "game/vehicle/VehicleDriveablePart.h"

namespace Velmora {

class ISupportable;
class VehicleEnergyPart;

class VehicleFuelEngine : public VehicleDriveablePart {
 public:
  static constexpr float SoundEasing = 0.01f;
  static constexpr float IdleVolume = 0.1f;
  static constexpr float GasVolume = 0.3f;
  static constexpr float IdlePitch = 1.0f;
  static constexpr float GasPitch = 1.5f;

  void Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) override;
  void StopWorking() override;

  bool IsStartConsumeEnergy() const { return _isStartConsumeEnergy; }
  bool InAir() const { return _inAir; }
  /// Serial id of the engine sound once the sound module reported it playing.
  std::optional<int> EngineSound() const { return _engineSound; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPreparedBraking() override { ShapeSound(IdlePitch, IdleVolume); }
  void OnPreparedAccelerating() override { ShapeSound(GasPitch, GasVolume); }
  void OnPreparedReleasing() override { ShapeSound(IdlePitch, IdleVolume); }
  void OnWork() override;
  void CheckRotation() override;

 private:
  void FindParts();
  void ShapeSound(float pitchTarget, float volumeTarget);

  ISupportable* _supportablePart = nullptr;
  VehicleEnergyPart* _energyPart = nullptr;
  std::optional<int> _engineSound;
  std::optional<int> _requestedSound;
  int _soundHandler = 0;
  bool _isStartConsumeEnergy = false;
  bool _inAir = false;
};

}  // namespace Velmora
