/*
 * Runs the strain count of one loose piece. Arming puts it back whole at the place Awake stored,
 * each physics step measures the joint and then judges the reading, and a break turns the same
 * step into a countdown to vanishing.
 */
#include "game/vehicle/BreakablePart.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Velmora {

void BreakablePart::Awake() {
  _joint = GetComponent<vengine::Joint2D>();
  _rigPart = GetComponent<vengine::Rigidbody2D>();
  _sourcePosition = transform().localPosition();
}

void BreakablePart::OnEnable() {
  _broken = false;
  _internalCount = _breakCount;
  _timeInterval = _disappearTime;
  transform().SetLocalPosition(_sourcePosition);
  if (vengine::Rigidbody2D* body = _rigPart.get()) {
    body->SetPosition(transform().position().XY());
    body->SetRotation(transform().rotation());
  }
  if (vengine::Joint2D* joint = _joint.get()) joint->SetEnabled(true);
}

void BreakablePart::FixedUpdate() { Step(vengine::Time::fixedDeltaTime()); }

void BreakablePart::Step(float dt) {
  vengine::Joint2D* joint = _joint.get();
  ReactionForce = joint ? joint->reactionForce().SqrLength() : 0.0f;
  Evaluate(dt);
}

void BreakablePart::Evaluate(float dt) {
  vengine::Joint2D* joint = _joint.get();
  if (_broken) {
    _timeInterval -= dt;
    if (_timeInterval < 0.0f) sceneObject().SetActive(false);
    return;
  }
  // Both sides are squared lengths: the default 100 trips above a reaction of 10. Strained steps
  // need not follow each other, as calm ones give nothing back.
  if (ReactionForce > _breakForce) _internalCount -= 1;
  if (_internalCount <= 0) {
    if (joint) joint->SetEnabled(false);
    if (vengine::Rigidbody2D* body = _rigPart.get()) {
      body->SetVelocity(_throwForce);
      body->SetAngularVelocity(_throwTorque);
    }
    _broken = true;
    // Runs last, when the piece is already marked broken and thrown, because the callback may
    // disable it.
    if (OnBroken) OnBroken(*this);
  }
}

}  // namespace Velmora
