#pragma once
// The road's items built in code: their pictures (drawn once into the sprite cache) and the
// templates the pools instantiate — a fuel can, coins of 5, 25, 100 and 500, a gem and the
// milestone sign. Every item carries a trigger on the "Collectable" layer.

#include "engine/core/Transform.h"
#include "game/app/GameEnums.h"

namespace vengine {
class SceneObject;
}

namespace Velmora {

/// A fuel can, a coin of face value `value` (5, 25, 100, 500) or a gem, ready to be pooled.
vengine::SceneObject* CreateCollectable(vengine::Transform& parent, CollectableItemType type, int value);
/// A milestone sign with its label, celebration effect and trigger.
vengine::SceneObject* CreateMilestoneSign(vengine::Transform& parent);

}  // namespace Velmora
