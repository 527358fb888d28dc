/*
 * Takes fuel cans from a pool of its own and stands each on the ground found by a downward ray.
 * Configure sets the start and spacing, PlaceSpot fills one spot, and Track ties the can to its
 * segment so that it can be handed back.
 */
#include "game/world/FuelController.h"

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "game/app/ObjectPool.h"
#include "game/world/CollectableItem.h"
#include "game/world/RoadItemArt.h"

namespace Velmora {

void FuelController::Awake() {
  CollectablePlacer::Awake();
  if (IsDuplicate()) return;
  groundDistance = 100.0f;  // reaches well below the right end from rayPosY above it
  groundMask = 1u << vengine::Physics2D::kGroundLayer;
  vengine::SceneObject* poolObject = world().CreateObject("FuelPool", &transform());
  _fuelPool = poolObject->AddComponent<Kettleby::ObjectPool>();
  _fuelPool->TemplateFactory = [](vengine::Transform& parent) {
    return CreateCollectable(parent, CollectableItemType::Fuel, 1);
  };
}

void FuelController::Configure(float start, float distanceMultiplier, float displayedDistance) {
  startX = start;
  // Converts displayed metres to world units, so the multiplier must not be 0: 90 at a multiplier
  // of 3 gives 30.
  distance = displayedDistance / distanceMultiplier;
}

void FuelController::PlaceSpot(int groundId, float x, vengine::Vector3 rightEdge) {
  const auto hit = vengine::Physics2D::Raycast({x, rightEdge.y + rayPosY}, {0, -1}, groundDistance, groundMask);
  // A miss reads as height 0.
  const float y = (hit ? hit.point.y : 0.0f) + HeightOffset;
  vengine::SceneObject* can = _fuelPool->GetObject();
  // Counted even when the pool yields no can.
  ++_count;
  if (!can) return;
  can->transform().SetPosition({x, y, 0});
  Track(groundId, can);
}

}  // namespace Velmora
