/*
 * Clears away trim whose joint has snapped, and answers for a whole vehicle whether its driver is
 * down. The break switches the colliders off at once and starts a delay that Update runs down
 * before destroying the object.
 */
#include "game/vehicle/JointBreakHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/vehicle/DeadFromHeadHit.h"
#include "game/vehicle/IVehicle.h"

namespace Velmora {

bool IsDriverDownAbove(const vengine::SceneObject& object) {
  // The vehicle's root is the topmost object above that is a vehicle.
  const vengine::SceneObject* root = nullptr;
  // Climbs to the very top without stopping at the first match, so a vehicle nested under another
  // yields the outer one.
  for (const vengine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (t->sceneObject().GetComponent<IVehicle>()) root = &t->sceneObject();
  }
  if (!root) return false;
  const DeadFromHeadHit* head = root->GetComponentInChildren<DeadFromHeadHit>(true);
  return head && head->IsDead;
}

void JointBreakHandler::Awake() {
  for (vengine::Collider2D* c : sceneObject().GetComponentsInChildren<vengine::Collider2D>(true)) _colliders.emplace_back(c);
}

void JointBreakHandler::OnJointBreak2D(vengine::Joint2D&) {
  // With the driver already down the break changes nothing here: the piece keeps its colliders and
  // stays in the world.
  if (IsDriverDownAbove(sceneObject())) return;
  for (auto& c : _colliders) {
    if (vengine::Collider2D* collider = c.get()) collider->SetEnabled(false);
  }
  _destroyIn = DestroyDelay;
}

void JointBreakHandler::Update() {
  // Stays at −1 until a break sets the delay.
  if (_destroyIn < 0.0f) return;
  _destroyIn -= vengine::Time::deltaTime();
  if (_destroyIn <= 0.0f) world().Destroy(&sceneObject());
}

}  // namespace Velmora
