/*
 * Keeps a box's size and edge radius in range and hands its corners, centred on the local origin,
 * to the sink as one polygon.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeSink.h"

namespace vengine {

void BoxCollider2D::SetSize(Vector2 size) {
  // A size of (-2, 0) becomes (2, 0.01).
  _size = {std::max(0.01f, std::fabs(size.x)), std::max(0.01f, std::fabs(size.y))};
  if (hasShape()) Rebuild();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  _edgeRadius = std::max(0.0f, radius);
  if (hasShape()) Rebuild();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
  const float hx = _size.x * 0.5f, hy = _size.y * 0.5f;
  sink.AddPolygon({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, _edgeRadius);
}

}  // namespace vengine
