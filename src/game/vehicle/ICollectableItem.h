#pragma once
// What the vehicle reads from a road item it touches (the item's trigger collider carries the
// tag "CollectableItem"; a component implementing this sits on the collider's object), and the
// side that turns a touch into fuel or currency.
//
// Any part of a vehicle may touch an item first: a wheel, the chassis, the driver. The item hears
// every such touch on its own trigger, looks for the collector above the collider that touched it
// (the vehicle's root holds every part) and is taken only when the collector credited it.

#include "game/app/GameEnums.h"

namespace Velmora {

class ICollectableItem {
 public:
  virtual ~ICollectableItem() = default;
  virtual CollectableItemType ItemType() const = 0;
  /// Currency gained (coins carry their face value).
  virtual int ItemValue() const = 0;
};

class IItemCollector {
 public:
  virtual ~IItemCollector() = default;
  /// Credits the item (fuel, gold or gem) once per call; false, with nothing changed, when this
  /// collector cannot take it now (the item then stays on the road).
  virtual bool Collect(const ICollectableItem& item) = 0;
};

}  // namespace Velmora
