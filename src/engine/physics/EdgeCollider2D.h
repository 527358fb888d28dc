#pragma once
// A two-sided polyline: each segment blocks from both sides.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace vengine {

class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return _points; }
  /// At least two points; fewer builds nothing.
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vector2> _points;
};

}  // namespace vengine
