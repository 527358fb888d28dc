#pragma once
// Puts a fuel can every 90 displayed metres, standing 1.3 above the ground under it.

#include <cstdint>

#include "game/world/CollectablePlacer.h"

namespace Kettleby {
class ObjectPool;
}

namespace Velmora {

class FuelController : public CollectablePlacer<FuelController> {
 public:
  static constexpr float DefaultDistance = 90.0f;  // displayed metres
  static constexpr float HeightOffset = 1.3f;
  std::uint32_t groundMask = 0xFFFFFFFFu;

  /// Spacing from displayed metres and the run's start and multiplier.
  void Configure(float startX, float distanceMultiplier, float displayedDistance = DefaultDistance);

 protected:
  void Awake() override;
  void PlaceSpot(int groundId, float x, vengine::Vector3 rightEdge) override;

 private:
  Kettleby::ObjectPool* _fuelPool = nullptr;
};

}  // namespace Velmora
