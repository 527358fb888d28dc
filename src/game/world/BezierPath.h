#pragma once
// A quadratic Bézier path through three scene objects' world positions.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class SceneObject;
}

namespace Velmora {

class BezierPath : public vengine::Component {
 public:
  vengine::Ref<vengine::SceneObject> startPoint;
  vengine::Ref<vengine::SceneObject> middlePoint;
  vengine::Ref<vengine::SceneObject> endPoint;
  int pointCount = 20;

  /// Moves the start object to `pos` (world).
  void SetStartPos(vengine::Vector3 pos);
  /// pointCount + 1 points from the start to the end position; empty if a point object is
  /// missing or pointCount < 1.
  std::vector<vengine::Vector3> GetPath() const;
};

/// (1 − t)((1 − t)P0 + tP1) + t((1 − t)P1 + tP2) per coordinate.
vengine::Vector3 QuadraticBezier(vengine::Vector3 p0, vengine::Vector3 p1, vengine::Vector3 p2, float t);

}  // namespace Velmora
