/*
 * Rebuilds a tile's road outline from noise while keeping its width and joining it to the previous
 * tile. Rebuild measures the old surface, picks a point count, finds the start point from `Prev`,
 * then replaces the spline and bakes it. Because a tile reads its neighbour's finished spline, a
 * chain has to be rebuilt from its first tile onwards.
 */
#include "game/world/GroundTile.h"

#include <algorithm>
#include <random>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/world/PerlinNoise.h"
#include "game/world/SplineShape.h"

namespace Velmora {

using vengine::Vector2;
using vengine::Vector3;

float GroundTile::DrawnWidth() const {
  const SplineShape* shape = GetComponent<SplineShape>();
  // With fewer than three points there is no surface to measure. The default multiplier of 2 then
  // gives a width of 18.
  if (!shape || shape->spline().GetPointCount() < 3) return _xMultiplier * 9.0f;
  float mn = shape->spline().GetPosition(0).x, mx = mn;
  // The last two points close the shape underneath and are not part of the surface, so they are
  // skipped.
  for (int i = 0; i < shape->spline().GetPointCount() - 2; ++i) {
    mn = std::min(mn, shape->spline().GetPosition(i).x);
    mx = std::max(mx, shape->spline().GetPosition(i).x);
  }
  return mx - mn;
}

bool GroundTile::Rebuild() {
  SplineShape* shape = GetComponent<SplineShape>();
  if (!shape) return false;
  // Has to be measured before the spline is cleared below, or the fallback width would replace the
  // real one.
  const float width = DrawnWidth();
  int count = 0;
  if (_random) {
    count = _random(5, 15);
  } else {
    // Fixed seed, shared by all tiles without their own random function: their counts follow one
    // sequence that starts again with each program run.
    static std::mt19937 rng(0x711E);
    count = std::uniform_int_distribution<int>(5, 14)(rng);
  }
  // Keeps an injected function that returns something outside its range from producing too few or
  // too many points.
  count = std::clamp(count, 5, 14);

  Vector2 start{0, 0};
  if (GroundTile* prev = Prev.get()) {
    const SplineShape* ps = prev->GetComponent<SplineShape>();
    if (ps && ps->spline().GetPointCount() >= 3) {
      // Third from the end is the last surface point, just before the two closing ones. It goes
      // through world space into this tile's local space.
      const Vector2 end = ps->spline().GetPosition(ps->spline().GetPointCount() - 3).XY();
      start = transform().InverseTransformPoint(prev->transform().TransformPoint(end));
      if (start.x < 0.01f) start.x = 0.0f;
    }
  }
  Spline& s = shape->spline();
  s.Clear();
  // With width 18, start 0 and 10 points the step is 2, and a smoothness of 0.5 makes each tangent
  // 1 long.
  const float step = count > 1 ? (width - start.x) / static_cast<float>(count - 1) : 0.0f;
  const float t = step * _curveSmoothness;
  for (int i = 0; i < count; ++i) {
    // Point 0 samples the noise at the origin, where it is 0, so the first point sits exactly at
    // start.y and meets the previous tile.
    const float y = start.y + PerlinNoise2D(0.0f, _noiseStep * static_cast<float>(i)) * _yMultiplier;
    s.InsertPointAt(i, {start.x + step * static_cast<float>(i), y, 0});
    if (i == 0 || i == count - 1) continue;
    s.SetTangentMode(i, TangentMode::Continuous);
    s.SetLeftTangent(i, {-t, 0, 0});
    s.SetRightTangent(i, {t, 0, 0});
  }
  const Vector3 last = s.GetPosition(count - 1);
  // The lower right corner comes before the lower left, so the outline runs along the surface and
  // back underneath without crossing itself.
  s.InsertPointAt(count, {last.x, -_bottom, 0});
  s.InsertPointAt(count + 1, {start.x, -_bottom, 0});
  shape->Bake();
  return true;
}

}  // namespace Velmora
