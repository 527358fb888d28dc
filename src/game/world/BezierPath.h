#pragma once
// A quadratic Bézier path through three scene objects' world positions.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace velmora {
class SceneObject;
}

namespace Velmora {

class BezierPath : public velmora::Component {
 public:
  velmora::Ref<velmora::SceneObject> startPoint;
  velmora::Ref<velmora::SceneObject> middlePoint;
  velmora::Ref<velmora::SceneObject> endPoint;
  int pointCount = 20;

  /// Moves the start object to `pos` (world).
  void SetStartPos(velmora::Vector3 pos);
  /// pointCount + 1 points from the start to the end position; empty if a point object is
  /// missing or pointCount < 1.
  std::vector<velmora::Vector3> GetPath() const;
};

/// (1 − t)((1 − t)P0 + tP1) + t((1 − t)P1 + tP2) per coordinate.
velmora::Vector3 QuadraticBezier(velmora::Vector3 p0, velmora::Vector3 p1, velmora::Vector3 p2, float t);

}  // namespace Velmora
