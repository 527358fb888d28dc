#pragma once
// Collects a collider's shapes in its object's local space. Implemented by the physics bridge,
// which maps each point into the frame of the body that carries the fixtures.

#include <vector>

#include "engine/core/Math.h"

namespace vengine {

class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void AddCircle(Vector2 centre, float radius) = 0;
  /// A convex polygon, 3..8 vertices, any winding; `radius` rounds its corners.
  virtual void AddPolygon(const std::vector<Vector2>& points, float radius = 0.0f) = 0;
  /// A two-sided segment.
  virtual void AddEdge(Vector2 a, Vector2 b) = 0;
  /// A one-sided chain given in Box2D's order (collides on the right of the walking direction),
  /// with ghost vertices before the first and after the last point.
  virtual void AddChain(const std::vector<Vector2>& points, Vector2 prevGhost, Vector2 nextGhost) = 0;
  /// A closed loop, counter-clockwise: collides from outside.
  virtual void AddLoop(const std::vector<Vector2>& points) = 0;
};

}  // namespace vengine
