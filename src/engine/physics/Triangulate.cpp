/*
 * Cuts a simple polygon into triangles by walking a shrinking ring of vertex indices and clipping
 * one convex, empty corner at a time. The ring is first put in counter-clockwise order using
 * SignedArea2, because the Cross and InTriangle tests depend on that winding. Emitted indices
 * still refer to the caller's outline.
 */
#include "engine/physics/Triangulate.h"

#include <cmath>

namespace vengine {
namespace {

// Positive when o, a, b turn left: (0,0), (1,0), (0,1) gives 1, twice the triangle's area.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Points on the boundary count as inside so that touching vertices block an ear.
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

// Shoelace sum with the last vertex wrapping to the first. A counter-clockwise unit square gives
// 2, an empty list 0.
float SignedArea2(const std::vector<Vector2>& p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

std::vector<int> TriangulatePolygon(const std::vector<Vector2>& outline) {
  std::vector<int> out;
  const int n = static_cast<int>(outline.size());
  if (n < 3) return out;
  std::vector<int> idx(static_cast<std::size_t>(n));
  const bool ccw = SignedArea2(outline) > 0.0f;
  // A clockwise outline is walked backwards: with n = 4 the ring is 3, 2, 1, 0.
  for (int i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = ccw ? i : n - 1 - i;
  out.reserve(static_cast<std::size_t>((n - 2) * 3));

  int guard = 0;
  std::size_t i = 0;
  while (idx.size() > 3) {
    const std::size_t m = idx.size();
    // guard counts rejected corners since the last removal. Giving up discards the triangles found
    // so far, so callers never get a partial fill.
    if (guard > static_cast<int>(m)) return {};  // no ear in a full pass: not simple
    const std::size_t ip = (i + m - 1) % m, in = (i + 1) % m;
    const Vector2 a = outline[static_cast<std::size_t>(idx[ip])];
    const Vector2 b = outline[static_cast<std::size_t>(idx[i])];
    const Vector2 c = outline[static_cast<std::size_t>(idx[in])];
    const float cross = Cross(a, b, c);
    bool ear = cross > 0.0f;
    if (ear) {
      for (std::size_t k = 0; k < m; ++k) {
        if (k == ip || k == i || k == in) continue;
        const Vector2 p = outline[static_cast<std::size_t>(idx[k])];
        // A repeated point equal to a corner would count as inside and block the ear, so it is
        // passed over.
        if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y)) continue;
        if (InTriangle(p, a, b, c)) {
          ear = false;
          break;
        }
      }
    } else if (std::fabs(cross) == 0.0f) {
      // Collinear vertex: drop it without emitting a triangle.
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      guard = 0;
      // After the erase, i already names the following vertex; it wraps only when the last one was
      // removed.
      if (i >= idx.size()) i = 0;
      continue;
    }
    if (ear) {
      out.push_back(idx[ip]);
      out.push_back(idx[i]);
      out.push_back(idx[in]);
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      guard = 0;
      if (i >= idx.size()) i = 0;
    } else {
      ++guard;
      i = (i + 1) % m;
    }
  }
  // The last three vertices may be collinear, in which case no flat triangle is added.
  if (Cross(outline[static_cast<std::size_t>(idx[0])], outline[static_cast<std::size_t>(idx[1])],
            outline[static_cast<std::size_t>(idx[2])]) > 0.0f) {
    out.push_back(idx[0]);
    out.push_back(idx[1]);
    out.push_back(idx[2]);
  }
  return out;
}

}  // namespace vengine
