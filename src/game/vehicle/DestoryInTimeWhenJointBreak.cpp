/*
 * Removes a piece in two stages after its joint breaks. Physics steps count down the time it still
 * collides, then frame updates count down to its destruction; with the defaults that is 1 and then
 * 10 seconds.
 */
#include "game/vehicle/DestoryInTimeWhenJointBreak.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"

namespace Velmora {

void DestoryInTimeWhenJointBreak::Awake() { _collider = sceneObject().GetComponentInChildren<vengine::Collider2D>(true); }

void DestoryInTimeWhenJointBreak::OnEnable() {
  _broken = false;
  if (vengine::Collider2D* c = _collider.get()) c->SetEnabled(true);
}

void DestoryInTimeWhenJointBreak::OnJointBreak2D(vengine::Joint2D& joint) {
  vengine::Log::Info("Joint broke on " + joint.sceneObject().name());
  _broken = true;
}

void DestoryInTimeWhenJointBreak::FixedUpdate() {
  if (!_broken) return;
  _disappearTime -= vengine::Time::fixedDeltaTime();
  if (_disappearTime <= 0.0f) {
    if (vengine::Collider2D* c = _collider.get()) c->SetEnabled(false);
    _destroyIn = DestroyDelay;
    // Ends the first stage. Left set, every later step would put the delay back to 10 seconds and
    // the piece would never go.
    _broken = false;
  }
}

void DestoryInTimeWhenJointBreak::Update() {
  // Negative means no destruction is scheduled, which is the starting state.
  if (_destroyIn < 0.0f) return;
  _destroyIn -= vengine::Time::deltaTime();
  if (_destroyIn <= 0.0f) world().Destroy(&sceneObject());
}

}  // namespace Velmora
