#include "engine/physics/ChainCollider2D.h"

#include "engine/physics/ShapeSink.h"

namespace vengine {
namespace {

constexpr float kMinSpacing = 0.00505f;  // just above Box2D's linear slop

float SignedArea(const std::vector<Vector2>& p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

}  // namespace

void ChainCollider2D::SetSurface(std::vector<Vector2> points, std::optional<Vector2> before,
                                 std::optional<Vector2> after) {
  _before = before;
  _after = after;
  SetPoints(std::move(points), false);
}

void ChainCollider2D::SetPoints(std::vector<Vector2> points, bool loop) {
  _points.clear();
  for (Vector2 p : points) {
    if (!_points.empty() && Vector2::Distance(_points.back(), p) < kMinSpacing) continue;
    _points.push_back(p);
  }
  if (loop && _points.size() > 1 && Vector2::Distance(_points.front(), _points.back()) < kMinSpacing) {
    _points.pop_back();
  }
  _loop = loop;
  Rebuild();
}

void ChainCollider2D::SetAdjacent(std::optional<Vector2> before, std::optional<Vector2> after) {
  _before = before;
  _after = after;
  if (hasShape()) Rebuild();
}

void ChainCollider2D::BuildShapes(ShapeSink& sink) const {
  if (_loop) {
    if (_points.size() < 3) return;
    // Box2D loops collide on the right of the walking direction: outside for a counter-clockwise loop.
    if (SignedArea(_points) >= 0.0f) {
      sink.AddLoop(_points);
    } else {
      sink.AddLoop(std::vector<Vector2>(_points.rbegin(), _points.rend()));
    }
    return;
  }
  const std::size_t n = _points.size();
  if (n < 2) return;
  const Vector2 before = _before ? *_before : _points[0] * 2.0f - _points[1];
  const Vector2 after = _after ? *_after : _points[n - 1] * 2.0f - _points[n - 2];
  // Box2D chains collide on the right of the walking direction, so a left-to-right surface is
  // walked right to left to face up; the ghosts swap ends with it.
  sink.AddChain(std::vector<Vector2>(_points.rbegin(), _points.rend()), after, before);
}

}  // namespace vengine
