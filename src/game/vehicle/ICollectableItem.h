#pragma once
// What the vehicle reads from a road item it touches (the item's trigger collider carries the
// tag "CollectableItem"; a component implementing this sits on the collider's object).

#include "game/app/GameEnums.h"

namespace Velmora {

class ICollectableItem {
 public:
  virtual ~ICollectableItem() = default;
  virtual CollectableItemType ItemType() const = 0;
  /// Currency gained (coins carry their face value).
  virtual int ItemValue() const = 0;
};

}  // namespace Velmora
