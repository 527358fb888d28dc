/*
 * Turns a road segment's spline into object-local geometry: fill triangles, a grass band and the
 * points of the collider chain. Bake samples the spline, lets BuildFill triangulate the closed
 * outline, then replaces the stored geometry as a whole and raises the version. BakeCollider
 * passes on only what the last Bake stored, so it has to run after Bake, and again after each
 * later one.
 */
#include "game/world/SplineShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/Triangulate.h"

namespace Velmora {

using vengine::Vector2;

namespace {

bool IncreasingX(const std::vector<Vector2>& p, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i) {
    // Equal x fails too: two samples above each other would make a strip without width.
    if (!(p[i].x > p[i - 1].x)) return false;
  }
  return true;
}

/// y of the polyline `bottom` (any x order) at x, by linear interpolation; the nearest end outside.
float BottomAt(const std::vector<Vector2>& bottom, float x) {
  if (bottom.size() == 1) return bottom[0].y;
  float best = bottom[0].y;
  for (std::size_t i = 1; i < bottom.size(); ++i) {
    Vector2 a = bottom[i - 1], b = bottom[i];
    if (a.x > b.x) std::swap(a, b);
    if (x >= a.x && x <= b.x) {
      // A vertical bottom edge takes a.y instead of dividing by zero. Between (0, -2) and (4, -4),
      // x = 1 gives t = 0.25 and y = -2.5.
      const float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0.0f;
      return a.y + (b.y - a.y) * t;
    }
    if (std::fabs(x - a.x) < std::fabs(x - bottom[0].x)) best = a.y;
  }
  return best;
}

}  // namespace

// `vertices` must not be the same vector as `outline`, since it is cleared before the outline is
// read. Fewer than three outline points leave both results empty.
void BuildFill(const std::vector<Vector2>& outline, std::size_t surfaceCount, std::vector<Vector2>& vertices,
               std::vector<int>& indices) {
  vertices.clear();
  indices.clear();
  if (outline.size() < 3) return;
  surfaceCount = std::min(surfaceCount, outline.size());
  std::vector<Vector2> bottom(outline.begin() + static_cast<std::ptrdiff_t>(surfaceCount), outline.end());
  bool strips = surfaceCount >= 2 && !bottom.empty() && IncreasingX(outline, surfaceCount);
  if (strips) {
    // A single surface sample level with the bottom, or under it, rules strips out, as its strip
    // would collapse or turn over.
    for (std::size_t i = 0; i < surfaceCount && strips; ++i) strips = BottomAt(bottom, outline[i].x) < outline[i].y;
  }
  if (strips) {
    for (std::size_t i = 0; i < surfaceCount; ++i) {
      vertices.push_back(outline[i]);
      vertices.push_back({outline[i].x, BottomAt(bottom, outline[i].x)});
    }
    for (int i = 0; i + 1 < static_cast<int>(surfaceCount); ++i) {
      const int s0 = 2 * i, b0 = 2 * i + 1, s1 = 2 * i + 2, b1 = 2 * i + 3;
      // Both triangles run counter-clockwise; the first strip uses vertices 0 to 3 as (0, 1, 3)
      // and (0, 3, 2).
      indices.insert(indices.end(), {s0, b0, b1, s0, b1, s1});
    }
    return;
  }
  vertices = outline;
  indices = vengine::TriangulatePolygon(outline);
}

const GroundGeometry& SplineShape::Bake() {
  GroundGeometry g;
  const int count = _spline.GetPointCount();
  if (count >= 3) {
    _spline.SampleRange(0, count - 3, _samplesPerCurve, g.surface);
    for (int i = 0; i <= count - 3; ++i) g.collider.push_back(_spline.points()[static_cast<std::size_t>(i)].position.XY());
    g.outline = _spline.SampleClosed(_samplesPerCurve);
    // The surface size marks where the bottom begins, which relies on SampleClosed starting with
    // the same samples as SampleRange, hence the shared _samplesPerCurve.
    BuildFill(g.outline, g.surface.size(), g.fillVertices, g.fillIndices);
    const std::size_t n = g.surface.size();
    for (std::size_t i = 0; i < n; ++i) {
      // At an end without a neighbour the sample stands in for it, so the slope comes from the one
      // adjoining span.
      const Vector2 prev = i > 0 ? g.surface[i - 1] : _bandBefore.value_or(g.surface[i]);
      const Vector2 next = i + 1 < n ? g.surface[i + 1] : _bandAfter.value_or(g.surface[i]);
      const Vector2 d = (next - prev).Normalized();
      // The band hangs straight down, as deep as it takes to be edgeHeight thick across the
      // slope: its lower edge keeps the surface's left-to-right order, so it cannot fold over
      // itself at a sharp crest. Up to five times edgeHeight on the steepest walls.
      const float across = d.SqrLength() > 0.0f ? std::max(d.x, 0.2f) : 1.0f;
      g.edgeVertices.push_back(g.surface[i]);
      g.edgeVertices.push_back(g.surface[i] - Vector2{0.0f, _edgeHeight / across});
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
      const int t0 = 2 * i, b0 = 2 * i + 1, t1 = 2 * i + 2, b1 = 2 * i + 3;
      g.edgeIndices.insert(g.edgeIndices.end(), {t0, b0, b1, t0, b1, t1});
    }
  }
  _geometry = std::move(g);
  ++_version;
  return _geometry;
}

void SplineShape::BakeCollider(vengine::ChainCollider2D& collider, std::optional<Vector2> before) const {
  collider.SetSurface(_geometry.collider, before, std::nullopt);
}

}  // namespace Velmora
