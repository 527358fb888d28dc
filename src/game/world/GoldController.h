#pragma once
// Puts a gold spot every 30 displayed metres: a grid up to 7 coins wide, 1.2 apart, following
// the ground, filled column by column and stacked upwards, largest coins first. The spot's
// value grows with its index by the map's four gold coefficients.

#include <array>
#include <cstdint>
#include <vector>

#include "game/world/CollectablePlacer.h"

namespace Kettleby {
class ObjectPool;
}

namespace Velmora {

struct GoldCoefficients {
  float a = 0, b = 0, c = 0, d = 0;
};

class GoldController : public CollectablePlacer<GoldController> {
 public:
  static constexpr float DefaultDistance = 30.0f;  // displayed metres
  static constexpr float HeightOffset = 1.5f;
  static constexpr float ColumnSpacing = 1.2f;
  static constexpr float RowSpacing = 1.2f;
  static constexpr int Columns = 7;
  std::uint32_t groundMask = 0xFFFFFFFFu;
  GoldCoefficients coefficients;

  void Configure(float startX, float distanceMultiplier, GoldCoefficients coefficients,
                 float displayedDistance = DefaultDistance);

  /// Gold of spot n: D + A·n + C·floor((n − B) · 0.5), truncated towards zero.
  static int SpotValue(const GoldCoefficients& k, int n);
  /// The coins of a spot, largest first (the last may be worth more than what remained).
  static std::vector<int> Denominations(int total);

 protected:
  void Awake() override;
  void PlaceSpot(int groundId, float x, vengine::Vector3 rightEdge) override;

 private:
  Kettleby::ObjectPool* PoolFor(int value) const;
  std::array<Kettleby::ObjectPool*, 4> _pools{};  // 500, 100, 25, 5
};

}  // namespace Velmora
