#pragma once
// Builds the scenery a fixed segment's asset lists (rings and arcs of coins, spinning signs) as
// children of the segment's object, so it comes and goes with its road. Coins are the road's
// own coins: the vehicle's touch credits them once, like any other.

#include <vector>

#include "game/world/GroundSegmentAsset.h"

namespace vengine {
class SceneObject;
}

namespace Velmora {

/// Places every piece under `segment` (positions local to it); returns the pieces' objects.
std::vector<vengine::SceneObject*> BuildSegmentScenery(vengine::SceneObject& segment,
                                                       const std::vector<SceneryPiece>& pieces);

}  // namespace Velmora
