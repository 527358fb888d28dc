/*
 * Describes a circle at the local origin to the sink, and rebuilds an existing shape when the
 * radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/physics/ShapeSink.h"

namespace vengine {

void CircleCollider2D::SetRadius(float radius) {
  _radius = std::max(0.005f, radius);
  if (hasShape()) Rebuild();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.AddCircle({0, 0}, _radius); }

}  // namespace vengine
