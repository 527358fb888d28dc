#pragma once
// Puts a distance sign at every multiple of the map's level distance.

#include <cstdint>

#include "game/world/SpacedPlacer.h"

namespace Kettleby {
class ObjectPool;
}

namespace Velmora {

class MilestoneController : public SpacedPlacer<MilestoneController> {
 public:
  static constexpr float HeightOffset = 0.0f;
  std::uint32_t groundMask = 0xFFFFFFFFu;
  /// The map's level distance in displayed metres (the numbers on the signs).
  int levelDistance = 200;

  void Configure(float startX, float distanceMultiplier, int mapLevelDistance);

 protected:
  void Awake() override;
  void PlaceSpot(int groundId, float x, vengine::Vector3 rightEdge) override;
  void DeposeObject(vengine::SceneObject& object) override;

 private:
  Kettleby::ObjectPool* _milestonePool = nullptr;
};

}  // namespace Velmora
