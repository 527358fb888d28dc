#pragma once
// Base of the joint components. A joint lives on an object with a Rigidbody2D and links that
// body to `connectedBody`, or to the world when there is none (where the joint type allows it).
//
// Anchors: `anchor` is in the own body's local space, `connectedAnchor` in the connected body's
// (or in world space when pinned to the world). With autoConfigureConnectedAnchor (default) the
// connected anchor is computed when the joint is first built so both anchors start at one point;
// it is kept when the joint is switched off and on again (the bodies are pulled back into their
// first arrangement) and computed anew after SetAnchor or SetConnectedBody.
//
// Activity: the Box2D joint exists while the component is enabled on an active object and both
// bodies exist; setters rebuild it. A break force or torque above the limit destroys the joint
// after the step, delivers OnJointBreak2D to the object's components and destroys the component.

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorldRef.h"

namespace vengine {

class PhysicsWorld;
class Rigidbody2D;
struct NativeJoint;
struct NativeBody;

class Joint2D : public Component {
 public:
  Joint2D() = default;
  ~Joint2D() override;

  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return _connected.get(); }
  /// Null pins the joint to the world (if the joint type allows it).
  void SetConnectedBody(Rigidbody2D* body);

  Vector2 anchor() const { return _anchor; }
  void SetAnchor(Vector2 local);
  Vector2 connectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(Vector2 anchor);
  bool autoConfigureConnectedAnchor() const { return _autoConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  bool enableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool collide);

  /// Newtons; infinity (default) never breaks. Breaks when the reaction force is above it.
  float breakForce() const { return _breakForce; }
  void SetBreakForce(float newtons);
  /// Newton-metres; infinity (default) never breaks.
  float breakTorque() const { return _breakTorque; }
  void SetBreakTorque(float newtonMetres);

  /// Reaction on the own body in the latest step (N), zero without a joint.
  Vector2 reactionForce() const;
  /// N·m.
  float reactionTorque() const;

  bool hasJoint() const { return _joint != nullptr; }
  bool isBroken() const { return _broken; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Creates the Box2D joint between the own body `a` and `b` (the connected body or the world's
  /// anchor body). Returns null when the configuration cannot be built.
  virtual NativeJoint* CreateNative(NativeBody* a, NativeBody* b, bool pinnedToWorld) = 0;
  /// Called after a build and when a body's mass changes (springs depend on masses).
  virtual void OnNativeCreated() {}
  /// Whether a joint without connected body is pinned to the world (else it is not built).
  virtual bool CanPinToWorld() const { return true; }

  NativeJoint* native() const { return _joint; }
  /// 1 / length of the latest step (50 before the first).
  float lastInverseStep() const;
  void Rebuild();
  Vector2 WorldAnchor() const;
  Vector2 ConnectedAnchorForBuild(NativeBody* b, bool pinnedToWorld);
  /// True until the first build after a (re)configuration: arrangement-dependent values such as
  /// a hinge's reference angle are taken then and kept across rebuilds.
  bool firstBuild() const { return !_anchorConfigured; }

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;

  void CreateJoint();
  void DestroyJoint();
  void Forget();

  PhysicsWorldRef _physics;
  NativeJoint* _joint = nullptr;
  Rigidbody2D* _bodyA = nullptr;  // bodies the joint is registered with
  Rigidbody2D* _bodyB = nullptr;
  Ref<Rigidbody2D> _connected;
  Vector2 _anchor;
  Vector2 _connectedAnchor;
  bool _autoConnectedAnchor = true;
  bool _anchorConfigured = false;  // the automatic connected anchor has been computed
  bool _enableCollision = false;
  bool _broken = false;
  float _breakForce = std::numeric_limits<float>::infinity();
  float _breakTorque = std::numeric_limits<float>::infinity();
};

}  // namespace vengine
