#pragma once
// Ear-clipping triangulation of a simple polygon (either winding, no holes). Used for concave
// polygon colliders and for filling road outlines.

#include <vector>

#include "engine/core/Math.h"

namespace vengine {

/// Indices into `outline`, three per triangle, each triangle counter-clockwise. Empty when the
/// outline has fewer than three points, no area, or no ear is left to clip. A self-crossing
/// outline is not detected: its fill is unspecified. O(n²).
std::vector<int> TriangulatePolygon(const std::vector<Vector2>& outline);

/// Twice the signed area (positive = counter-clockwise).
float SignedArea2(const std::vector<Vector2>& outline);

}  // namespace vengine
