/*
 * Keeps a collider's outline as a list of convex pieces and hands them to the shape builder in
 * parts Box2D can accept. The setters replace the whole list and then call Rebuild; BuildShapes
 * reads the list and cuts larger pieces into fans. A concave outline has to come in through
 * SetSimplePolygon, which triangulates it first.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Triangulate.h"
#include "engine/physics/ShapeSink.h"

namespace vengine {
namespace {

constexpr std::size_t kMaxVertices = 8;

// Walks the corners and demands that they turn the same way, in either winding. Near-straight
// corners are ignored, and a polygon made up of those alone fails.
bool IsConvex(const std::vector<Vector2>& p) {
  if (p.size() < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (std::fabs(cross) < 1e-9f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) { SetPieces({std::move(points)}); }

void PolygonCollider2D::SetPieces(std::vector<std::vector<Vector2>> pieces) {
  _pieces.clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!IsConvex(pieces[i])) {
      Log::Errorf("PolygonCollider2D on '{}': piece {} is not a convex polygon of at least 3 points; skipped",
                  sceneObject().name(), i);
      continue;
    }
    _pieces.push_back(std::move(pieces[i]));
  }
  Rebuild();
}

void PolygonCollider2D::SetSimplePolygon(const std::vector<Vector2>& outline) {
  std::vector<std::vector<Vector2>> pieces;
  const std::vector<int> tris = TriangulatePolygon(outline);
  // With no triangles the piece list ends up empty; the former outline is not kept.
  if (tris.empty()) {
    Log::Errorf("PolygonCollider2D on '{}': the outline of {} points is not a simple polygon", sceneObject().name(),
                outline.size());
  }
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    pieces.push_back({outline[static_cast<std::size_t>(tris[i])], outline[static_cast<std::size_t>(tris[i + 1])],
                      outline[static_cast<std::size_t>(tris[i + 2])]});
  }
  _pieces = std::move(pieces);
  Rebuild();
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
  for (const auto& piece : _pieces) {
    if (piece.size() <= kMaxVertices) {
      sink.AddPolygon(piece);
      continue;
    }
    // A fan of convex parts sharing vertex 0; each part is itself convex.
    std::size_t start = 1;
    // With 12 vertices the parts are 0..7 and then 0, 7..11. Starting the next part at the last
    // one's end vertex leaves no gap between them.
    while (start + 1 < piece.size()) {
      const std::size_t end = std::min(piece.size() - 1, start + kMaxVertices - 2);
      std::vector<Vector2> part{piece[0]};
      for (std::size_t i = start; i <= end; ++i) part.push_back(piece[i]);
      sink.AddPolygon(part);
      start = end;
    }
  }
}

}  // namespace vengine
