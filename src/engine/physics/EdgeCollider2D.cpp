/*
 * Turns n points into n - 1 edges, so three give two; setting new points rebuilds the fixtures.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/ShapeSink.h"

namespace vengine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  _points = std::move(points);
  Rebuild();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
  for (std::size_t i = 1; i < _points.size(); ++i) sink.AddEdge(_points[i - 1], _points[i]);
}

}  // namespace vengine
