#pragma once
// The spline shape of a road segment: a closed spline outline whose last two control points are
// the closing points under the surface. Bakes the outline into a fill mesh (dirt), a grass band
// along the surface, and the segment's collider: an open one-sided chain along the surface
// (solid from above), on the object's layer and tag.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/world/Spline.h"

namespace vengine {
class ChainCollider2D;
}

namespace Velmora {

/// Geometry baked from a spline shape, in the object's local space.
struct GroundGeometry {
  /// Surface samples from control point 0 to the last surface point (count − 3), left to right.
  std::vector<vengine::Vector2> surface;
  /// The surface control points (0 .. count − 3): the collider's chain, one edge per span. Fewer
  /// edges mean fewer contacts and probes per step; the drawn curve stays within a few cm of it.
  std::vector<vengine::Vector2> collider;
  /// The whole closed outline (surface, closing points, the closing curve), not repeating point 0.
  std::vector<vengine::Vector2> outline;
  /// Fill triangles (three indices each, counter-clockwise) over `fillVertices`.
  std::vector<vengine::Vector2> fillVertices;
  std::vector<int> fillIndices;
  /// The grass band: for surface sample i, vertices 2i (on the surface) and 2i + 1 straight below
  /// it, edgeHeight thick across the slope.
  std::vector<vengine::Vector2> edgeVertices;
  std::vector<int> edgeIndices;
};

class SplineShape : public vengine::Component {
 public:
  Spline& spline() { return _spline; }
  const Spline& spline() const { return _spline; }

  /// Pieces per curved span when sampling (straight spans are never subdivided).
  int samplesPerCurve() const { return _samplesPerCurve; }
  void SetSamplesPerCurve(int samples) { _samplesPerCurve = samples < 1 ? 1 : samples; }
  /// Depth of the grass band below the surface, world units.
  float edgeHeight() const { return _edgeHeight; }
  void SetEdgeHeight(float h) { _edgeHeight = h > 0.0f ? h : 0.0f; }

  /// Surface points of the neighbouring segments (object-local) next to this one's first and last
  /// surface points, where the road goes on without a gap: the grass band bends at a shared end as
  /// the neighbour's does, so the two bands meet. Takes effect at the next Bake.
  void SetBandNeighbours(std::optional<vengine::Vector2> before, std::optional<vengine::Vector2> after) {
    _bandBefore = before;
    _bandAfter = after;
  }
  std::optional<vengine::Vector2> bandBefore() const { return _bandBefore; }

  /// Recomputes the geometry from the spline (call after editing it).
  const GroundGeometry& Bake();
  const GroundGeometry& geometry() const { return _geometry; }
  /// Increments whenever Bake ran (renderers rebuild their caches on change).
  int version() const { return _version; }

  /// Builds `collider`'s chain from the baked surface; `before` is the neighbour's ghost point
  /// (object-local) on the left, if any.
  void BakeCollider(vengine::ChainCollider2D& collider, std::optional<vengine::Vector2> before = std::nullopt) const;

 private:
  Spline _spline;
  GroundGeometry _geometry;
  std::optional<vengine::Vector2> _bandBefore, _bandAfter;
  int _samplesPerCurve = 6;
  float _edgeHeight = 0.6f;
  int _version = 0;
};

/// Fills the closed `outline` whose first `surfaceCount` points are an x-increasing surface and
/// whose remaining points lie below it: vertical strips from the surface down to the bottom,
/// or ear clipping for any other simple outline.
void BuildFill(const std::vector<vengine::Vector2>& outline, std::size_t surfaceCount, std::vector<vengine::Vector2>& vertices,
               std::vector<int>& indices);

}  // namespace Velmora
