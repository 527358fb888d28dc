/*
 * Keeps an object within a set horizontal distance of its target, leaving y and z alone.
 */
#include "game/world/DistanceFollower.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace Velmora {

void DistanceFollower::Awake() { _originalPos = transform().localPosition(); }

void DistanceFollower::SetFollower(vengine::SceneObject* follower) {
  _follower = follower;
  Follow();
}

void DistanceFollower::ResetState() {
  _follower.reset();
  transform().SetLocalPosition(_originalPos);
}

void DistanceFollower::Follow() {
  vengine::SceneObject* target = _follower.get();
  if (!target) return;
  const vengine::Vector3 own = transform().position();
  const float fx = target->transform().position().x;
  // With _distance 10 and the target at 50, an x of 35 or 65 becomes 40, while 40 to 60 stays put.
  if (std::fabs(own.x - fx) > _distance) transform().SetPosition({fx - _distance, own.y, own.z});
}

}  // namespace Velmora
