/*
 * Places numbered distance signs on the road, taking them from a pool of its own. The base class
 * supplies the spot count and the registration by ground piece; this class casts a ray for the
 * height, labels the sign and resets it on removal. Awake overwrites the spacing, so Configure has
 * to come after it.
 */
#include "game/world/MilestoneController.h"

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "game/app/ObjectPool.h"
#include "game/world/MilestoneSignboard.h"
#include "game/world/RoadItemArt.h"

namespace Velmora {

void MilestoneController::Awake() {
  SpacedPlacer::Awake();
  // A duplicate stops here, before it creates a pool.
  if (IsDuplicate()) return;
  groundDistance = 200.0f;
  distance = 200.0f;
  groundMask = 1u << vengine::Physics2D::kGroundLayer;
  vengine::SceneObject* poolObject = world().CreateObject("MilestonePool", &transform());
  _milestonePool = poolObject->AddComponent<Kettleby::ObjectPool>();
  _milestonePool->InitialSize = 4;
  _milestonePool->TemplateFactory = [](vengine::Transform& parent) { return CreateMilestoneSign(parent); };
}

void MilestoneController::Configure(float start, float distanceMultiplier, int mapLevelDistance) {
  startX = start;
  levelDistance = mapLevelDistance;
  // Converts displayed metres to world units: 200 metres with a multiplier of 2 puts a sign every
  // 100 units. The multiplier must not be 0.
  distance = static_cast<float>(mapLevelDistance) / distanceMultiplier;
}

void MilestoneController::PlaceSpot(int groundId, float x, vengine::Vector3 rightEdge) {
  // The ray starts rayPosY above the segment's right edge and points straight down. If it hits no
  // ground within groundDistance, the sign is placed at height 0.
  const auto hit = vengine::Physics2D::Raycast({x, rightEdge.y + rayPosY}, {0, -1}, groundDistance, groundMask);
  vengine::SceneObject* sign = _milestonePool->GetObject();
  if (sign) {
    // With a level distance of 200, a count of 3 gives the label "600M".
    if (auto* board = sign->GetComponent<MilestoneSignboard>()) board->SetMiles(levelDistance * _count);
    sign->transform().SetPosition({x, (hit ? hit.point.y : 0.0f) + HeightOffset, 0});
    Register(groundId, sign);
  }
  // Counted even when the pool gives no sign, so later signs still show the right distance.
  ++_count;
}

void MilestoneController::DeposeObject(vengine::SceneObject& object) {
  if (auto* board = object.GetComponent<MilestoneSignboard>()) board->Depose();
}

}  // namespace Velmora
