/*
 * Ties a scene object to a Box2D body and keeps its settings in fields, so they can be set before
 * a body exists and are copied in when it is created. CreateBody registers the body, adopts
 * colliders, computes the mass and then builds joints that were waiting for it; ReleaseBody takes
 * joints, fixtures and body down in that order. Changes to type, mass, centre or rotation lock go
 * through ApplyMass, which works from the attached fixtures. Forget is the other way out: it drops
 * the pointers without calling Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsNative.h"

namespace vengine {
namespace {

// Dynamic leaves the switch and shares the final return, so a value outside the enum also becomes
// a dynamic body.
b2BodyType ToBodyType(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() { ReleaseBody(); }

void Rigidbody2D::Awake() { CreateBody(); }

void Rigidbody2D::OnEnable() {
  // Creation is tried again here because the attempt in Awake fails when there is no physics world
  // yet or it is in the middle of a step.
  if (!_body) CreateBody();
  if (!_body) return;
  b2Body* body = B(_body);
  // Teleport to where the object is now (it may have moved while switched off).
  const Vector2 p = transform().position().XY();
  const float r = transform().rotation();
  body->SetTransform(vengine::ToB2(p), r * Deg2Rad);
  _syncedPosition = p;
  _syncedRotation = r;
  body->SetEnabled(true);
  // Joints on this object that could not be built without a body.
  for (Joint2D* j : sceneObject().GetComponents<Joint2D>()) {
    // Runs after the teleport, so a joint built here meets the body at its current pose.
    if (!j->hasJoint() && j->isActiveAndEnabled()) j->Rebuild();
  }
}

void Rigidbody2D::OnDisable() {
  if (_body) B(_body)->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() { ReleaseBody(); }

// Does nothing if a body exists. On failure _body stays null, which the other methods check before
// they touch Box2D.
void Rigidbody2D::CreateBody() {
  if (_body) return;
  if (!_physics) _physics = PhysicsWorld::Find(&world());
  if (!_physics) {
    Log::Error("Rigidbody2D on '" + sceneObject().name() + "': no PhysicsWorld for this World; the body stays inert");
    return;
  }
  PhysicsWorldImpl& im = _physics->impl();
  // Box2D forbids creating bodies during a step, for instance from a contact callback.
  if (im.world.IsLocked()) {
    Log::Error("Rigidbody2D on '" + sceneObject().name() + "': created while the physics world is stepping");
    return;
  }
  b2BodyDef def;
  def.type = ToBodyType(_type);
  const Vector2 p = transform().position().XY();
  def.position = vengine::ToB2(p);
  def.angle = transform().rotation() * Deg2Rad;
  def.gravityScale = _gravityScale;
  def.linearDamping = _drag;
  def.angularDamping = _angularDrag;
  def.fixedRotation = _freezeRotation;
  def.allowSleep = _sleepingAllowed;
  def.bullet = _bullet;
  // Lets code that is handed a b2Body get back to this component, so the component must stay at
  // this address while the body lives.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _body = N(im.world.CreateBody(&def));
  _syncedPosition = p;
  _syncedRotation = def.angle * Rad2Deg;
  im.bodies.push_back(this);
  // Colliders come before ApplyMass because the mass is summed from their fixtures; with the order
  // swapped, the body would be weighed without the adopted shapes.
  AdoptColliders();
  ApplyMass();
  // Joints elsewhere that wait for this body as their connected body.
  for (Joint2D* j : std::vector<Joint2D*>(im.joints)) {
    if (!j->_joint && j->_connected.get() == this) j->CreateJoint();
  }
}

void Rigidbody2D::AdoptColliders() {
  // Colliders on this object and on children without a body of their own, built before us.
  for (Collider2D* c : sceneObject().GetComponentsInChildren<Collider2D>(true)) {
    if (c->_body == this) continue;
    // A collider whose parent search ends at another Rigidbody2D belongs to that body and is left
    // there.
    if (c->sceneObject().GetComponentInParent<Rigidbody2D>() != this) continue;
    if (c->isActiveAndEnabled()) c->Rebuild();
  }
}

// Reached from both OnDestroy and the destructor; the second call finds _body null and returns
// early.
void Rigidbody2D::ReleaseBody() {
  if (!_body || !_physics) {
    _body = nullptr;
    return;
  }
  PhysicsWorldImpl& im = _physics->impl();
  // Joints first: Box2D would delete them with the body behind their components' backs.
  for (Joint2D* j : std::vector<Joint2D*>(_joints)) j->DestroyJoint();
  _joints.clear();
  // Colliders still alive fall back to their own static bodies; dying ones just let go.
  std::vector<Collider2D*> colliders = _colliders;
  // The copied list serves twice: here to drop the fixtures while the body still exists, and below
  // to rebuild the survivors after _colliders has been cleared.
  for (Collider2D* c : colliders) c->DestroyFixtures(false);
  _colliders.clear();
  im.world.DestroyBody(B(_body));
  _body = nullptr;
  EraseValue(im.bodies, this);
  // By now _body is null and this component is off the world's list, so a collider rebuilt here
  // finds no native body on it.
  for (Collider2D* c : colliders) {
    if (!c->isDestroyed() && !c->sceneObject().isDestroyed() && c->isActiveAndEnabled()) c->Rebuild();
  }
}

// With _body and _physics both null, a later ReleaseBody has nothing to destroy, and a later
// CreateBody looks the world up afresh.
void Rigidbody2D::Forget() {
  for (Joint2D* j : std::vector<Joint2D*>(_joints)) j->Forget();
  for (Collider2D* c : std::vector<Collider2D*>(_colliders)) c->Forget();
  _joints.clear();
  _colliders.clear();
  _body = nullptr;
  _physics = nullptr;
}

// Attaching the same collider twice has no effect, so the list holds no duplicates and keeps its
// order.
void Rigidbody2D::AttachCollider(Collider2D* c) {
  for (Collider2D* x : _colliders) {
    if (x == c) return;
  }
  _colliders.push_back(c);
}

void Rigidbody2D::DetachCollider(Collider2D* c) { EraseValue(_colliders, c); }

void Rigidbody2D::AttachJoint(Joint2D* j) {
  for (Joint2D* x : _joints) {
    if (x == j) return;
  }
  _joints.push_back(j);
}

void Rigidbody2D::DetachJoint(Joint2D* j) { EraseValue(_joints, j); }

// Box2D states inertia about the body origin, while scaling by mass is only right about the centre
// of mass. The method therefore shifts inertia to the centre, adjusts it there, and shifts it back
// for the final centre.
void Rigidbody2D::ApplyMass() {
  if (!_body) return;
  b2Body* body = B(_body);
  // Box2D gives mass to dynamic bodies only; for the other types the stored settings wait until
  // the type changes.
  if (body->GetType() != b2_dynamicBody) return;
  // Starting from the fixtures each time keeps an earlier set mass from being scaled again.
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  const b2Vec2 autoCenter = md.center;
  // Parallel axis theorem: mass 2 with centre (1, 0) and I = 5 gives 5 - 2·1 = 3 about the centre.
  float inertiaAboutCenter = md.I - md.mass * b2Dot(md.center, md.center);
  if (!_useAutoMass) {
    const float m = std::max(_mass, 1e-4f);
    const bool hasShapes = !_colliders.empty() && inertiaAboutCenter > 0.0f && md.mass > 0.0f;
    // Continuing with a set mass of 4, the inertia becomes 3·(4/2) = 6. With no shape inertia to
    // scale, half the mass is used instead, here 2, so the body can still turn under torque.
    inertiaAboutCenter = hasShapes ? inertiaAboutCenter * (m / md.mass) : 0.5f * m;
    md.mass = m;
  }
  if (_freezeRotation) inertiaAboutCenter = 0.0f;
  md.center = _hasCustomCenter ? vengine::ToB2(_customCenter) : autoCenter;
  // Back to the body origin around the final centre: 6 + 4·1 = 10 if the centre is still (1, 0).
  md.I = inertiaAboutCenter + md.mass * b2Dot(md.center, md.center);
  body->SetMassData(&md);
  for (Joint2D* j : _joints) j->OnNativeCreated();  // springs follow the masses
}

// --- Type and mass ----------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  _type = type;
  if (!_body) return;
  B(_body)->SetType(ToBodyType(type));
  // Box2D's SetType recomputes mass from the fixtures, which would lose a set mass or custom
  // centre; this puts them back.
  ApplyMass();
}

float Rigidbody2D::mass() const {
  if (_body && B(_body)->GetType() == b2_dynamicBody) return B(_body)->GetMass();
  // Without a dynamic body an automatic mass has not been computed, so it reads as 0.
  return _useAutoMass ? 0.0f : _mass;
}

void Rigidbody2D::SetMass(float kilograms) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative values.
  if (!(kilograms > 0.0f)) {
    Log::Warning("Rigidbody2D on '" + sceneObject().name() + "': mass must be positive; kept");
    return;
  }
  _mass = kilograms;
  _useAutoMass = false;
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
  _useAutoMass = automatic;
  ApplyMass();
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (_body) return FromB2(B(_body)->GetLocalCenter());
  return _customCenter;
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  _customCenter = local;
  _hasCustomCenter = true;
  ApplyMass();
}

float Rigidbody2D::inertia() const {
  if (!_body) return 0.0f;
  const b2Body* b = B(_body);
  // The same shift to the centre as in ApplyMass: 10 - 4·1 = 6.
  return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  return _body ? FromB2(B(_body)->GetWorldCenter()) : transform().position().XY();
}

// --- Motion -----------------------------------------------------------------------------------

Vector2 Rigidbody2D::velocity() const { return _body ? FromB2(B(_body)->GetLinearVelocity()) : Vector2{}; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (_body) B(_body)->SetLinearVelocity(vengine::ToB2(v));
}

float Rigidbody2D::angularVelocity() const { return _body ? B(_body)->GetAngularVelocity() * Rad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (_body) B(_body)->SetAngularVelocity(degreesPerSecond * Deg2Rad);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  return _body ? FromB2(B(_body)->GetLinearVelocityFromWorldPoint(vengine::ToB2(worldPoint))) : Vector2{};
}

// An impulse changes velocity at once, while a force is accumulated and acts over the next step.
// The true argument wakes a sleeping body, which would otherwise ignore the push.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!_body) return;
  if (mode == ForceMode2D::Impulse) {
    B(_body)->ApplyLinearImpulseToCenter(vengine::ToB2(force), true);
  } else {
    B(_body)->ApplyForceToCenter(vengine::ToB2(force), true);
  }
}

// A point off the centre of mass also makes the body spin.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!_body) return;
  if (mode == ForceMode2D::Impulse) {
    B(_body)->ApplyLinearImpulse(vengine::ToB2(force), vengine::ToB2(worldPoint), true);
  } else {
    B(_body)->ApplyForce(vengine::ToB2(force), vengine::ToB2(worldPoint), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_body) return;
  if (mode == ForceMode2D::Impulse) {
    B(_body)->ApplyAngularImpulse(torque, true);
  } else {
    B(_body)->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (_body) B(_body)->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float d) {
  // Negative damping would add energy at every step, so it is clamped to zero.
  _drag = std::max(0.0f, d);
  if (_body) B(_body)->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float d) {
  _angularDrag = std::max(0.0f, d);
  if (_body) B(_body)->SetAngularDamping(_angularDrag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  _freezeRotation = freeze;
  if (!_body) return;
  B(_body)->SetFixedRotation(freeze);
  // SetFixedRotation resets the mass data when the flag changes, so a set mass and centre have to
  // be applied again.
  ApplyMass();
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
  _sleepingAllowed = allowed;
  if (_body) B(_body)->SetSleepingAllowed(allowed);
}

bool Rigidbody2D::IsAwake() const { return _body && B(_body)->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (_body) B(_body)->SetAwake(true);
}

void Rigidbody2D::SetBullet(bool bullet) {
  _bullet = bullet;
  if (_body) B(_body)->SetBullet(bullet);
}

// --- Pose -------------------------------------------------------------------------------------

Vector2 Rigidbody2D::position() const { return _body ? FromB2(B(_body)->GetPosition()) : transform().position().XY(); }

float Rigidbody2D::rotation() const { return _body ? B(_body)->GetAngle() * Rad2Deg : transform().rotation(); }

void Rigidbody2D::SetPosition(Vector2 world) {
  const Vector3 p = transform().position();
  // The depth z is kept, since the body knows only x and y.
  transform().SetPosition({world.x, world.y, p.z});
  if (_body) B(_body)->SetTransform(vengine::ToB2(world), B(_body)->GetAngle());
  // Read back from the transform rather than taken from the argument, so it matches what the
  // object really holds.
  _syncedPosition = transform().position().XY();
}

void Rigidbody2D::SetRotation(float degrees) {
  transform().SetRotation(degrees);
  if (_body) B(_body)->SetTransform(B(_body)->GetPosition(), degrees * Deg2Rad);
  _syncedRotation = transform().rotation();
}

// Only records the target; body and object stay where they are for now, and a second call before
// the target is used replaces the first.
void Rigidbody2D::MovePosition(Vector2 world) {
  _movePosition = world;
  _hasMove = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  _moveRotation = degrees;
  _hasMoveRotation = true;
}

}  // namespace vengine
