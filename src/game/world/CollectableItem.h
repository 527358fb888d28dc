#pragma once
// A fuel can, coin or gem on the road. The first touch by any part of the vehicle hands the item
// to the vehicle (its IItemCollector, found above the touching collider), which turns it into
// fuel or currency; then the item sounds, floats up and fades, and when the fade ends the
// placer's collection callback takes it back. Later touches do nothing.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "game/app/GameEnums.h"
#include "game/vehicle/ICollectableItem.h"

namespace vengine {
class SpriteRenderer;
class Collider2D;
}  // namespace vengine

namespace Velmora {

class CollectableItem : public vengine::Component, public ICollectableItem {
 public:
  CollectableItemType ItemType() const override { return _itemType; }
  int ItemValue() const override { return _itemValue; }
  void SetItem(CollectableItemType type, int value) {
    _itemType = type;
    _itemValue = value;
  }
  /// The picture (a child) and the trigger, set by whoever builds the item.
  void SetParts(vengine::SpriteRenderer* sprite, vengine::Collider2D* collider);
  bool Touched() const { return _touched; }
  bool Deleted() const { return _deleted; }

  /// Set by the placer that made the item; empty for hand-placed ones.
  std::function<void(CollectableItem&)> OnCollected;

  /// Gives the object back to the pool it came from.
  void Depose();

  void OnTriggerEnter2D(vengine::Collider2D& other) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void KillAnimations();

  CollectableItemType _itemType = CollectableItemType::Gold;
  int _itemValue = 1;
  vengine::SpriteRenderer* _sprite = nullptr;
  vengine::Collider2D* _collider = nullptr;
  bool _deleted = false;
  bool _touched = false;
  std::shared_ptr<vengine::Tween> _rise;
  std::shared_ptr<vengine::Tween> _fade;
};

}  // namespace Velmora
