/*
 * Builds a Box2D wheel joint and keeps its motor and spring in step with the stored settings.
 * CreateNative fixes the anchors, axis and motor, while OnNativeCreated sets the spring separately
 * because it depends on the masses and must be recomputed when they change. Angles and speeds are
 * in degrees here and in radians in Box2D.
 */
#include "engine/physics/WheelJoint2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsNative.h"

namespace vengine {
namespace {

b2WheelJoint* Wheel(NativeJoint* j) { return static_cast<b2WheelJoint*>(J(j)); }

}  // namespace

NativeJoint* WheelJoint2D::CreateNative(NativeBody* a, NativeBody* b, bool pinnedToWorld) {
  b2WheelJointDef def;
  def.bodyA = B(a);
  def.bodyB = B(b);
  def.localAnchorA = ToB2(anchor());
  def.localAnchorB = ToB2(ConnectedAnchorForBuild(b, pinnedToWorld));
  const float angle = _suspension.angle * Deg2Rad;
  // Unit axis in the chassis frame; 90 degrees gives roughly (0, 1), straight up.
  def.localAxisA = b2Vec2(std::cos(angle), std::sin(angle));
  def.collideConnected = enableCollision();
  def.enableMotor = _useMotor;
  def.motorSpeed = _motor.motorSpeed * Deg2Rad;
  def.maxMotorTorque = std::max(0.0f, _motor.maxMotorTorque);
  return N(B(a)->GetWorld()->CreateJoint(&def));
}

void WheelJoint2D::OnNativeCreated() {
  if (!native()) return;
  b2WheelJoint* j = Wheel(native());
  if (_suspension.frequency <= 0.0f) {
    // No spring: the axis is locked instead of left free.
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
    // Equal limits leave no room to slide, so the wheel can only turn.
    j->SetLimits(0.0f, 0.0f);
    j->EnableLimit(true);
    return;
  }
  float stiffness = 0.0f, damping = 0.0f;
  // Stiffness is effective mass times (2π·frequency)². Two 2 kg bodies have an effective mass of 1
  // kg, so 1 Hz gives about 39.5 N/m.
  b2LinearStiffness(stiffness, damping, _suspension.frequency, std::max(0.0f, _suspension.dampingRatio),
                    j->GetBodyA(), j->GetBodyB());
  // Removes the lock that an earlier zero frequency may have left.
  j->EnableLimit(false);
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

void WheelJoint2D::SetUseMotor(bool on) {
  _useMotor = on;
  if (native()) Wheel(native())->EnableMotor(on);
}

void WheelJoint2D::SetMotor(JointMotor2D motor) {
  _motor = motor;
  if (!native()) return;
  b2WheelJoint* j = Wheel(native());
  j->SetMotorSpeed(motor.motorSpeed * Deg2Rad);
  j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
  // A sleeping pair would not respond to the new motor settings.
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
  const bool axisChanged = suspension.angle != _suspension.angle;
  _suspension = suspension;
  if (!native()) return;
  if (axisChanged) {
    // Box2D takes the axis only at creation, so a new angle needs a new joint; other changes are
    // applied in place.
    Rebuild();
  } else {
    OnNativeCreated();
  }
}

float WheelJoint2D::jointSpeed() const { return native() ? Wheel(native())->GetJointAngularSpeed() * Rad2Deg : 0.0f; }

float WheelJoint2D::jointTranslation() const { return native() ? Wheel(native())->GetJointTranslation() : 0.0f; }

float WheelJoint2D::motorTorque() const {
  return native() ? Wheel(native())->GetMotorTorque(lastInverseStep()) : 0.0f;
}

}  // namespace vengine
