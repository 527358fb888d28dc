#pragma once
// A spaced placer of collectable items: an item's collection hands it back to its pool, and so
// does the removal of its segment.

#include "game/world/CollectableItem.h"
#include "game/world/SpacedPlacer.h"

namespace Velmora {

template <typename Derived>
class CollectablePlacer : public SpacedPlacer<Derived> {
 protected:
  /// Registers a placed item under its segment and arms its collection callback.
  void Track(int groundId, vengine::SceneObject* object) {
    if (!object) return;
    if (auto* item = object->GetComponent<CollectableItem>()) {
      item->OnCollected = [this](CollectableItem& collected) {
        this->Unregister(&collected.sceneObject());
        collected.Depose();
      };
    }
    this->Register(groundId, object);
  }

  void DeposeObject(vengine::SceneObject& object) override {
    if (auto* item = object.GetComponent<CollectableItem>()) item->Depose();
  }
};

}  // namespace Velmora
