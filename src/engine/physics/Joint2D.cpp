/*
 * Keeps a Box2D joint in step with the component's state. CreateJoint checks that everything
 * needed is there, lets the derived class build the joint through CreateNative and registers it
 * with both bodies; DestroyJoint undoes this. Setters that alter the build go through Rebuild, and
 * _anchorConfigured decides whether values taken from the bodies' arrangement are measured again
 * or kept.
 */
#include "engine/physics/Joint2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/Rigidbody2D.h"

namespace vengine {

Joint2D::~Joint2D() {
  DestroyJoint();
  if (_physics) EraseValue(_physics->impl().joints, this);
}

void Joint2D::OnEnable() {
  if (!_physics) _physics = PhysicsWorld::Find(&world());
  if (!_physics) {
    Log::Error("Joint on '" + sceneObject().name() + "': no PhysicsWorld for this World; it stays inert");
    return;
  }
  auto& list = _physics->impl().joints;
  // OnDisable leaves the list entry in place, so enabling again must not add a second one.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  CreateJoint();
}

void Joint2D::OnDisable() { DestroyJoint(); }

void Joint2D::OnDestroy() {
  DestroyJoint();
  if (_physics) EraseValue(_physics->impl().joints, this);
}

void Joint2D::Rebuild() {
  DestroyJoint();
  CreateJoint();
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::CreateJoint() {
  if (_joint || _broken || isDestroyed() || !isActiveAndEnabled() || !_physics) return;
  PhysicsWorldImpl& im = _physics->impl();
  if (im.world.IsLocked()) {
    Log::Error("Joint on '" + sceneObject().name() + "': built while the physics world is stepping");
    return;
  }
  Rigidbody2D* own = attachedRigidbody();
  if (!own || !own->_body) return;  // built when the body arrives
  Rigidbody2D* connected = _connected.get();
  // A connected body that is being destroyed counts as none, so the joint is then pinned to the
  // world if its type permits.
  if (connected && (connected->isDestroyed() || connected->sceneObject().isDestroyed())) connected = nullptr;
  if (connected && !connected->_body) return;  // built when the connected body arrives
  if (connected == own) {
    Log::Error("Joint on '" + sceneObject().name() + "': connected to its own body; not built");
    return;
  }
  const bool pinned = connected == nullptr;
  if (pinned && !CanPinToWorld()) return;
  NativeBody* b = pinned ? N(im.anchorBody) : connected->_body;
  _joint = CreateNative(own->_body, b, pinned);
  if (!_joint) return;
  J(_joint)->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  // Set only after CreateNative, which relies on firstBuild() still being true to measure the
  // arrangement.
  _anchorConfigured = true;
  _bodyA = own;
  _bodyB = connected;
  own->AttachJoint(this);
  if (connected) connected->AttachJoint(this);
  OnNativeCreated();
}

void Joint2D::DestroyJoint() {
  if (!_joint) return;
  if (_physics) _physics->impl().world.DestroyJoint(J(_joint));
  _joint = nullptr;
  if (_bodyA) _bodyA->DetachJoint(this);
  if (_bodyB) _bodyB->DetachJoint(this);
  _bodyA = _bodyB = nullptr;
}

// Drops the pointers without calling Box2D or the bodies. A later DestroyJoint then returns at
// once, and the destructor skips the world's list.
void Joint2D::Forget() {
  _joint = nullptr;
  _bodyA = _bodyB = nullptr;
  _physics = nullptr;
}

Vector2 Joint2D::WorldAnchor() const {
  Rigidbody2D* own = attachedRigidbody();
  if (own && own->_body) return FromB2(B(own->_body)->GetWorldPoint(ToB2(_anchor)));
  return transform().TransformPoint(_anchor);
}

// For an own anchor at world (5, 3) and an unrotated connected body at (4, 0), the result is (1,
// 3); pinned to the world it is (5, 3). Once configured, the stored value is returned even if the
// bodies have since moved apart.
Vector2 Joint2D::ConnectedAnchorForBuild(NativeBody* b, bool pinnedToWorld) {
  if (!_autoConnectedAnchor || _anchorConfigured) return _connectedAnchor;
  const Vector2 w = WorldAnchor();
  _connectedAnchor = pinnedToWorld ? w : FromB2(B(b)->GetLocalPoint(ToB2(w)));
  return _connectedAnchor;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  _connected = body;
  _anchorConfigured = false;
  // Runs even without a joint, because the new body may make a build possible that failed before.
  Rebuild();
}

void Joint2D::SetAnchor(Vector2 local) {
  _anchor = local;
  _anchorConfigured = false;
  if (_joint) Rebuild();
}

void Joint2D::SetConnectedAnchor(Vector2 anchor) {
  _connectedAnchor = anchor;
  // Only the automatic mode is switched off; _anchorConfigured stays, so the rebuild keeps a
  // hinge's reference angle.
  _autoConnectedAnchor = false;
  if (_joint) Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  _autoConnectedAnchor = automatic;
  _anchorConfigured = false;
  if (_joint) Rebuild();
}

void Joint2D::SetEnableCollision(bool collide) {
  _enableCollision = collide;
  if (_joint) Rebuild();
}

void Joint2D::SetBreakForce(float newtons) { _breakForce = newtons < 0.0f ? 0.0f : newtons; }
void Joint2D::SetBreakTorque(float newtonMetres) { _breakTorque = newtonMetres < 0.0f ? 0.0f : newtonMetres; }

float Joint2D::lastInverseStep() const { return _physics ? _physics->impl().lastInvDt : 50.0f; }

Vector2 Joint2D::reactionForce() const {
  if (!_joint || !_physics) return {};
  // Box2D stores impulses, and the inverse step turns them into forces: 2 N·s over a 0.02 s step
  // is 100 N.
  return FromB2(J(_joint)->GetReactionForce(_physics->impl().lastInvDt));
}

float Joint2D::reactionTorque() const {
  if (!_joint || !_physics) return 0.0f;
  return J(_joint)->GetReactionTorque(_physics->impl().lastInvDt);
}

}  // namespace vengine
