#pragma once
// Value types of the 2D physics bridge: body types, force modes, materials, joint settings,
// contact and query records. Units: metres, kilograms, seconds; angles in degrees,
// counter-clockwise positive; angular speeds in degrees per second.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vengine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

enum class ForceMode2D {
  /// A force in newtons applied over the coming step.
  Force = 0,
  /// An impulse in newton-seconds applied at once.
  Impulse = 1,
};

/// Friction and restitution shared by colliders. Colliders copy the values when their shape is
/// built; after editing a shared material call Collider2D::ApplyMaterial on its users.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

struct JointMotor2D {
  /// Target speed of the joint in degrees per second, counter-clockwise positive.
  float motorSpeed = 0.0f;
  /// Largest torque the motor may apply, newton-metres.
  float maxMotorTorque = 10000.0f;
};

struct JointSuspension2D {
  /// 0 = no damping, 1 = critical damping.
  float dampingRatio = 0.7f;
  /// Spring frequency in hertz; 0 makes the suspension rigid.
  float frequency = 2.0f;
  /// Axis of the suspension in degrees, measured in the frame of the joint's own body (90 = its up).
  float angle = 90.0f;
};

struct JointAngleLimits2D {
  float min = 0.0f;  ///< degrees
  float max = 359.0f;  ///< degrees
};

struct ContactPoint2D {
  Vector2 point;
  /// Unit normal pointing from the other collider towards the receiving one.
  Vector2 normal;
  /// Impulse the solver applied along the normal in the step the contact began, N·s.
  float normalImpulse = 0.0f;
  float separation = 0.0f;
};

/// What a receiving component learns about a collision. `collider` is the other one.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;  ///< the receiving side's own collider
  Rigidbody2D* rigidbody = nullptr;  ///< the other collider's body, if it has one
  std::vector<ContactPoint2D> contacts;
  /// Velocity of the other body relative to ours at the first contact point, before the solver ran.
  Vector2 relativeVelocity;
  /// Sum of the normal impulses of all contact points in the step the contact began, N·s.
  float normalImpulse = 0.0f;

  SceneObject& sceneObject() const;
  const std::string& tag() const;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0.0f;
  float fraction = 0.0f;
  std::string tag;

  explicit operator bool() const { return collider != nullptr; }
};

inline constexpr float kInfiniteForce = std::numeric_limits<float>::infinity();

}  // namespace vengine
