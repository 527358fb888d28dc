/*
 * Builds a Box2D revolute joint from settings kept in degrees and converts them to the radians
 * Box2D works in. The setters store a value first and pass it on only if a joint exists, so one
 * set earlier takes effect at the next build. Angle and speed read 0 while there is no joint.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>
#include <utility>

#include "engine/physics/PhysicsNative.h"

namespace vengine {
namespace {

b2RevoluteJoint* Revolute(NativeJoint* j) { return static_cast<b2RevoluteJoint*>(J(j)); }

}  // namespace

NativeJoint* HingeJoint2D::CreateNative(NativeBody* a, NativeBody* b, bool pinnedToWorld) {
  // Box2D's body A is the reference (connected body or world), B the own body, so the joint
  // angle reads as the own body's rotation relative to what it hangs on.
  b2RevoluteJointDef def;
  def.bodyA = B(b);
  def.bodyB = B(a);
  def.localAnchorA = ToB2(ConnectedAnchorForBuild(b, pinnedToWorld));
  def.localAnchorB = ToB2(anchor());
  // With the own body at 30 degrees and the other at 10, the reference is 20 degrees (stored in
  // radians) and this pose reads as angle 0. Later rebuilds reuse it, so the limits do not shift
  // with the pose.
  if (firstBuild()) _referenceAngle = B(a)->GetAngle() - B(b)->GetAngle();
  def.referenceAngle = _referenceAngle;
  def.collideConnected = enableCollision();
  def.enableLimit = _useLimits;
  def.lowerAngle = _limits.min * Deg2Rad;
  def.upperAngle = _limits.max * Deg2Rad;
  def.enableMotor = _useMotor;
  def.motorSpeed = _motor.motorSpeed * Deg2Rad;
  def.maxMotorTorque = std::max(0.0f, _motor.maxMotorTorque);
  return N(B(a)->GetWorld()->CreateJoint(&def));
}

void HingeJoint2D::SetUseLimits(bool on) {
  _useLimits = on;
  if (native()) Revolute(native())->EnableLimit(on);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  // Box2D asserts that lower is not above upper, so 30 to -10 becomes -10 to 30.
  if (limits.min > limits.max) std::swap(limits.min, limits.max);
  _limits = limits;
  if (!native()) return;
  b2RevoluteJoint* j = Revolute(native());
  j->SetLimits(limits.min * Deg2Rad, limits.max * Deg2Rad);
  // Sleeping bodies are not simulated, so both are woken for the new limits to act.
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::SetUseMotor(bool on) {
  _useMotor = on;
  if (native()) Revolute(native())->EnableMotor(on);
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  _motor = motor;
  if (!native()) return;
  Revolute(native())->SetMotorSpeed(motor.motorSpeed * Deg2Rad);
  Revolute(native())->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
}

float HingeJoint2D::jointAngle() const { return native() ? Revolute(native())->GetJointAngle() * Rad2Deg : 0.0f; }

float HingeJoint2D::jointSpeed() const { return native() ? Revolute(native())->GetJointSpeed() * Rad2Deg : 0.0f; }

}  // namespace vengine
