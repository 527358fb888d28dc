#pragma once
// A careful built-in driver. Each frame it reads the vehicle (pitch, spin, speed, which wheels
// are down, the road's slope below and ahead) and decides the two pedals, which the caller feeds
// through the same pedal path a player's touches take (Gas/ReleaseGas, Brake/ReleaseBrake).
//
//   on the road: gas; lets off when the nose climbs too far and brakes (nose down) before it goes
//                over; holds back on steep descents at top speed; backs up for a run-up when stuck
//   in the air:  gas or brake to bring the nose in line with the road it will land on
//
// Deterministic: the same seed and the same inputs give the same pedals.

#include <cstdint>

#include "engine/core/Math.h"

namespace vengine {
class Rigidbody2D;
}

namespace Velmora {

class ISupportable;
class VehicleEntity;
class CarController;

struct AutopilotInput {
  /// Body rotation, degrees in (−180, 180], counter-clockwise (nose up when driving right).
  float angle = 0.0f;
  float angularVelocity = 0.0f;
  vengine::Vector2 velocity;
  /// Top speed, world units per second.
  float maxSpeed = 10.0f;
  bool allGround = false;
  bool anyGround = false;
  /// Road angle in degrees under the vehicle and a little ahead (0 when no road is found).
  float slopeBelow = 0.0f;
  float slopeAhead = 0.0f;
  float dt = 1.0f / 60.0f;
};

struct AutopilotPedals {
  bool gas = false;
  bool brake = false;
  bool operator==(const AutopilotPedals&) const = default;
};

class Autopilot {
 public:
  explicit Autopilot(std::uint64_t seed = 1);

  AutopilotPedals Decide(const AutopilotInput& in);

  /// Reads a vehicle body and its wheels; the road is found with rays on the ground layer.
  static AutopilotInput Sense(const vengine::Rigidbody2D& body, const ISupportable& wheels, float maxSpeed, float dt);
  AutopilotPedals Drive(const VehicleEntity& vehicle, float dt);
  AutopilotPedals Drive(const CarController& car, float maxSpeed, float dt);

  /// Feeds the pedals to a vehicle the way the in-game pedals do.
  static void Apply(VehicleEntity& vehicle, const AutopilotPedals& pedals);
  static void Apply(CarController& car, const AutopilotPedals& pedals);

 private:
  float Jitter();

  std::uint64_t _state;
  float _stuckTime = 0.0f;
  float _reverseTime = 0.0f;
  float _margin = 0.0f;
  float _marginTimer = 0.0f;
};

}  // namespace Velmora
