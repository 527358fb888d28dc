#pragma once
// A rigid body on a scene object. Colliders on the object and on its children without a body of
// their own become its fixtures. Pose is read from the physics world; writing position or rotation
// teleports the body and its object.
//
// Activity: the body is created when the component is first enabled on an active object and
// destroyed with the component (its joints go first). While the object is inactive or the
// component disabled the body is switched off: it neither moves nor collides, its joints keep.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorldRef.h"

namespace vengine {

class PhysicsWorld;
class Joint2D;
class Collider2D;
struct NativeBody;

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return _type; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return _type == RigidbodyType2D::Kinematic; }

  // --- Mass ----------------------------------------------------------------------------------
  /// Kilograms. Auto mass sums collider density × area; a set mass keeps the colliders' inertia
  /// distribution scaled to it.
  float mass() const;
  void SetMass(float kilograms);
  bool useAutoMass() const { return _useAutoMass; }
  void SetUseAutoMass(bool automatic);
  /// Local centre of mass.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  /// Rotational inertia about the centre of mass, kg·m².
  float inertia() const;
  Vector2 worldCenterOfMass() const;

  // --- Motion --------------------------------------------------------------------------------
  Vector2 velocity() const;
  void SetVelocity(Vector2 metresPerSecond);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Newton-metres (or N·m·s as an impulse), counter-clockwise positive.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  float drag() const { return _drag; }
  void SetDrag(float linearDamping);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float angularDamping);
  bool freezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);
  /// Sleeping is off by default: a resting body stays awake and keeps reporting contacts.
  bool sleepingAllowed() const { return _sleepingAllowed; }
  void SetSleepingAllowed(bool allowed);
  bool IsAwake() const;
  void WakeUp();
  /// Continuous collision against other dynamic bodies.
  bool isBullet() const { return _bullet; }
  void SetBullet(bool bullet);

  // --- Pose ----------------------------------------------------------------------------------
  Vector2 position() const;
  /// Degrees, counter-clockwise positive.
  float rotation() const;
  /// Teleports body and object.
  void SetPosition(Vector2 world);
  void SetRotation(float degrees);
  /// Moves to the pose over the next step through velocity, so contacts respond (kinematic followers).
  void MovePosition(Vector2 world);
  void MoveRotation(float degrees);

  bool hasBody() const { return _body != nullptr; }
  /// Colliders attached as fixtures, in attach order.
  const std::vector<Collider2D*>& attachedColliders() const { return _colliders; }
  const std::vector<Joint2D*>& attachedJoints() const { return _joints; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  friend class Collider2D;
  friend class Joint2D;

  void CreateBody();
  void ReleaseBody();
  void ApplyMass();
  void AttachCollider(Collider2D* c);
  void DetachCollider(Collider2D* c);
  void AttachJoint(Joint2D* j);
  void DetachJoint(Joint2D* j);
  void AdoptColliders();
  void Forget();  // the physics world is going away

  PhysicsWorldRef _physics;
  NativeBody* _body = nullptr;
  std::vector<Collider2D*> _colliders;
  std::vector<Joint2D*> _joints;
  RigidbodyType2D _type = RigidbodyType2D::Dynamic;
  float _mass = 1.0f;
  bool _useAutoMass = true;
  bool _hasCustomCenter = false;
  Vector2 _customCenter;
  float _gravityScale = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _freezeRotation = false;
  bool _sleepingAllowed = false;
  bool _bullet = false;
  // Transform sync bookkeeping (pose last written to or read from the object).
  Vector2 _syncedPosition;
  float _syncedRotation = 0.0f;
  bool _hasMove = false;
  bool _hasMoveRotation = false;
  Vector2 _movePosition;
  float _moveRotation = 0.0f;
  Vector2 _velocityBeforeMove;
  float _angularBeforeMove = 0.0f;
};

}  // namespace vengine
