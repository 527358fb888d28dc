#include "game/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/ISupportable.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora {

using vengine::Vector2;

Autopilot::Autopilot(std::uint64_t seed) : _state(seed * 6364136223846793005ull + 1442695040888963407ull) {}

float Autopilot::Jitter() {
  _state = _state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<float>((_state >> 40) & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

namespace {

float NormaliseDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

/// Road height at x, found from high above; false when there is no road there.
bool RoadAt(float x, float fromY, float& y) {
  const auto hit = vengine::Physics2D::Raycast({x, fromY + 30.0f}, {0, -1}, 200.0f,
                                               (1u << vengine::Physics2D::kGroundLayer) |
                                                   (1u << vengine::Physics2D::kBridgeLayer));
  if (!hit) return false;
  y = hit.point.y;
  return true;
}

float SlopeBetween(float x0, float x1, float fromY) {
  float y0 = 0, y1 = 0;
  if (!RoadAt(x0, fromY, y0) || !RoadAt(x1, fromY, y1)) return 0.0f;
  return std::atan2(y1 - y0, x1 - x0) * vengine::Mathf::Rad2Deg;
}

}  // namespace

AutopilotInput Autopilot::Sense(const vengine::Rigidbody2D& body, const ISupportable& wheels, float maxSpeed, float dt) {
  AutopilotInput in;
  in.angle = NormaliseDegrees(body.rotation());
  in.angularVelocity = body.angularVelocity();
  in.velocity = body.velocity();
  in.maxSpeed = maxSpeed > 0.1f ? maxSpeed : 10.0f;
  in.allGround = wheels.IsOnGround();
  in.anyGround = wheels.AnyOnGround();
  const Vector2 p = body.position();
  // Where the vehicle will be in a moment decides how it should land.
  const float lead = std::clamp(in.velocity.x * 0.5f, 0.5f, 6.0f);
  in.slopeBelow = SlopeBetween(p.x - 0.8f, p.x + 0.8f, p.y);
  in.slopeAhead = SlopeBetween(p.x + lead - 0.8f, p.x + lead + 0.8f, p.y);
  in.dt = dt;
  return in;
}

AutopilotPedals Autopilot::Decide(const AutopilotInput& in) {
  _marginTimer -= in.dt;
  if (_marginTimer <= 0.0f) {
    // A player's judgement is never the same twice: a few degrees either way, now and then.
    _margin = 3.0f * Jitter();
    _marginTimer = 0.5f + 0.25f * (Jitter() + 1.0f);
  }
  const float speed = in.velocity.Length();
  AutopilotPedals out;

  if (_reverseTime > 0.0f) {
    // Backing up for a run-up at a hill that was too steep.
    _reverseTime -= in.dt;
    out.brake = true;
    return out;
  }

  if (!in.anyGround) {
    // In the air: bring the nose in line with the road it will land on, looking a little ahead.
    const float target = std::clamp(in.slopeAhead, -35.0f, 35.0f);
    const float predicted = in.angle + in.angularVelocity * 0.25f;
    const float error = predicted - target;
    const float band = 12.0f + _margin;
    // Gas brings the nose up (the wheels' pull and the air control agree). The brake in the air
    // reverses the wheel motors, whose kick turns the nose down hard: only when it is far too high
    // and not already coming down.
    if (error < -band) out.gas = true;
    else if (error > 2.5f * band && in.angularVelocity > -30.0f) out.brake = true;
    _stuckTime = 0.0f;
    return out;
  }

  // On the road. Pitch relative to the road decides how close the nose is to going over.
  const float pitch = in.angle - in.slopeBelow * 0.5f;
  const float rising = in.angularVelocity;
  if (pitch > 52.0f + _margin || (pitch > 40.0f + _margin && rising > 30.0f)) {
    out.brake = true;  // wheels locked or driven back: the nose comes down
  } else if (pitch > 32.0f + _margin && rising > 10.0f) {
    // ease off: no pedal, the nose settles
  } else if (in.slopeAhead < -18.0f && speed > in.maxSpeed * 0.9f && in.velocity.x > 0.0f) {
    // steep descent at top speed: let it roll
  } else {
    out.gas = true;
  }

  // Stuck on a climb: back up and try again with a run-up.
  if (out.gas && speed < 0.4f && in.allGround) {
    _stuckTime += in.dt;
    if (_stuckTime > 1.5f) {
      _stuckTime = 0.0f;
      _reverseTime = 0.9f;
    }
  } else {
    _stuckTime = 0.0f;
  }
  return out;
}

AutopilotPedals Autopilot::Drive(const VehicleEntity& vehicle, float dt) {
  if (!vehicle.Body() || !vehicle.SupportablePart()) return {};
  return Decide(Sense(*vehicle.Body(), *vehicle.SupportablePart(), vehicle.MaxSpeed(), dt));
}

AutopilotPedals Autopilot::Drive(const CarController& car, float maxSpeed, float dt) {
  const ISupportable* wheels = car.sceneObject().GetComponent<ISupportable>();
  if (!car.Body() || !wheels) return {};
  return Decide(Sense(*car.Body(), *wheels, maxSpeed, dt));
}

void Autopilot::Apply(VehicleEntity& vehicle, const AutopilotPedals& pedals) {
  pedals.gas ? vehicle.Gas() : vehicle.ReleaseGas();
  pedals.brake ? vehicle.Brake() : vehicle.ReleaseBrake();
}

void Autopilot::Apply(CarController& car, const AutopilotPedals& pedals) {
  pedals.gas ? car.Gas() : car.ReleaseGas();
  pedals.brake ? car.Brake() : car.ReleaseBrake();
}

}  // namespace Velmora
