#include "game/vehicle/DestoryInTimeWhenJointBreak.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"

namespace Velmora {

void DestoryInTimeWhenJointBreak::Awake() { _collider = sceneObject().GetComponentInChildren<velmora::Collider2D>(true); }

void DestoryInTimeWhenJointBreak::OnEnable() {
  _broken = false;
  if (velmora::Collider2D* c = _collider.get()) c->SetEnabled(true);
}

void DestoryInTimeWhenJointBreak::OnJointBreak2D(velmora::Joint2D& joint) {
  velmora::Log::Info("Joint broke on " + joint.sceneObject().name());
  _broken = true;
}

void DestoryInTimeWhenJointBreak::FixedUpdate() {
  if (!_broken) return;
  _disappearTime -= velmora::Time::fixedDeltaTime();
  if (_disappearTime <= 0.0f) {
    if (velmora::Collider2D* c = _collider.get()) c->SetEnabled(false);
    _destroyIn = DestroyDelay;
    _broken = false;
  }
}

void DestoryInTimeWhenJointBreak::Update() {
  if (_destroyIn < 0.0f) return;
  _destroyIn -= velmora::Time::deltaTime();
  if (_destroyIn <= 0.0f) world().Destroy(&sceneObject());
}

}  // namespace Velmora
