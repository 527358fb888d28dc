/*
 * Lays out coin spots whose worth depends on the running spot count. PlaceSpot turns that count
 * into a value with SpotValue, splits it with Denominations, and draws each coin from the pool of
 * its face value. Awake builds those pools, one per entry of kFaceValues, and both arrays share
 * the same index.
 */
#include "game/world/GoldController.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "game/app/ObjectPool.h"
#include "game/world/CollectableItem.h"
#include "game/world/RoadItemArt.h"

namespace Velmora {
namespace {
// Must stay in descending order, as Denominations takes the first face that fits.
constexpr std::array<int, 4> kFaceValues = {500, 100, 25, 5};
}

void GoldController::Awake() {
  CollectablePlacer::Awake();
  if (IsDuplicate()) return;
  groundDistance = 100.0f;  // reaches well below the right end from rayPosY above it
  groundMask = 1u << vengine::Physics2D::kGroundLayer;
  for (std::size_t i = 0; i < kFaceValues.size(); ++i) {
    const int value = kFaceValues[i];
    vengine::SceneObject* poolObject = world().CreateObject("Gold" + std::to_string(value) + "Pool", &transform());
    _pools[i] = poolObject->AddComponent<Kettleby::ObjectPool>();
    _pools[i]->InitialSize = 64;
    _pools[i]->TemplateFactory = [value](vengine::Transform& parent) {
      return CreateCollectable(parent, CollectableItemType::Gold, value);
    };
  }
}

void GoldController::Configure(float start, float distanceMultiplier, GoldCoefficients k, float displayedDistance) {
  startX = start;
  distance = displayedDistance / distanceMultiplier;
  coefficients = k;
}

int GoldController::SpotValue(const GoldCoefficients& k, int n) {
  const float nf = static_cast<float>(n);
  // With a = 10, b = 2, c = 5, d = 50, spot 5 gives 50 + 50 + 5 · floor(1.5) = 105. Below b the
  // floor turns negative: spot 0 gives 45.
  const float total = k.d + k.a * nf + k.c * std::floor((nf - k.b) * 0.5f);
  return static_cast<int>(total);  // truncates towards zero
}

std::vector<int> GoldController::Denominations(int total) {
  std::vector<int> coins;
  for (int remaining = total; remaining > 0;) {
    // Covers a remainder below 5: 632 becomes 500, 100, 25, 5, 5, which is 635. A total of 0 or
    // less yields no coins.
    int coin = 5;
    for (int face : kFaceValues) {
      if (remaining >= face) {
        coin = face;
        break;
      }
    }
    coins.push_back(coin);
    remaining -= coin;
  }
  return coins;
}

Kettleby::ObjectPool* GoldController::PoolFor(int value) const {
  for (std::size_t i = 0; i < kFaceValues.size(); ++i) {
    if (kFaceValues[i] == value) return _pools[i];
  }
  return _pools.back();
}

void GoldController::PlaceSpot(int groundId, float x, vengine::Vector3 rightEdge) {
  // Never put a spot where something other than ground lies under it.
  auto hit = vengine::Physics2D::Raycast({x, rightEdge.y + rayPosY}, {0, -1}, groundDistance, vengine::Physics2D::kAllLayers);
  // Shifts the whole spot right in steps of 3 until the ray meets ground or nothing; the guard
  // ends the search after 100 steps.
  for (int guard = 0; hit && hit.tag != "Ground" && guard < 100; ++guard) {
    x += 3.0f;
    hit = vengine::Physics2D::Raycast({x, rightEdge.y + rayPosY}, {0, -1}, groundDistance, vengine::Physics2D::kAllLayers);
  }
  std::array<vengine::Vector2, Columns> column{};
  column[0] = {x, hit ? hit.point.y : rightEdge.y};

  const std::vector<int> coins = Denominations(SpotValue(coefficients, _count));
  for (std::size_t n = 0; n < coins.size(); ++n) {
    const int i = static_cast<int>(n) + 1;
    // Coins run left to right, then up a row: the ninth lands in column 1 of row 1, both counted
    // from 0.
    const int c = (i - 1) % Columns;
    const int r = (i - 1) / Columns;
    if (vengine::SceneObject* coin = PoolFor(coins[n])->GetObject()) {
      coin->transform().SetPosition({column[c].x, column[c].y + HeightOffset + RowSpacing * static_cast<float>(r), 0});
      Track(groundId, coin);
    }
    // Each of the first six coins also works out the next column's foot, which must be ready
    // before the next coin is placed.
    if (i <= Columns - 1) {
      const float xi = column[i - 1].x + ColumnSpacing;
      const auto h = vengine::Physics2D::Raycast({xi, rightEdge.y + rayPosY}, {0, -1}, groundDistance, groundMask);
      float yi = column[i - 1].y;
      // Past the segment's right end, a column never stands lower than that end; on a miss it
      // keeps the previous column's height.
      if (h) yi = h.point.x > rightEdge.x ? std::max(h.point.y, rightEdge.y) : h.point.y;
      column[i] = {xi, yi};
    }
  }
  // Raised last, since SpotValue above needs the index of the current spot.
  ++_count;
}

}  // namespace Velmora
