/*
 * Stores control points and flattens the curves between them into 2D points, dropping z.
 * SampleSpan emits a span without its start, so SampleRange writes the first point once and chains
 * spans without duplicates; SampleClosed adds the span back to point 0.
 */
#include "game/world/Spline.h"

#include <algorithm>

namespace Velmora {

using vengine::Vector2;
using vengine::Vector3;

void Spline::InsertPointAt(int index, Vector3 position) {
  SplineControlPoint p;
  p.position = position;
  if (index < 0 || index > GetPointCount()) index = GetPointCount();
  _points.insert(_points.begin() + index, p);
}

void Spline::SampleSpan(int a, int b, int samplesPerCurve, std::vector<Vector2>& out) const {
  const SplineControlPoint& pa = _points[static_cast<std::size_t>(a)];
  const SplineControlPoint& pb = _points[static_cast<std::size_t>(b)];
  const Vector2 p0 = pa.position.XY();
  const Vector2 p3 = pb.position.XY();
  // Linear mode ignores a stored tangent instead of erasing it.
  const Vector2 h1 = pa.mode == TangentMode::Linear ? Vector2{} : pa.rightTangent.XY();
  const Vector2 h2 = pb.mode == TangentMode::Linear ? Vector2{} : pb.leftTangent.XY();
  if (h1.SqrLength() == 0.0f && h2.SqrLength() == 0.0f) {
    out.push_back(p3);
    return;
  }
  const Vector2 p1 = p0 + h1;
  const Vector2 p2 = p3 + h2;
  const int n = std::max(1, samplesPerCurve);
  // Starts at 1 because the caller already has p0. With n = 4 this gives t = 0.25, 0.5 and 0.75;
  // p3 is then added as stored, free of rounding.
  for (int i = 1; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float u = 1.0f - t;
    out.push_back(p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t));
  }
  out.push_back(p3);
}

void Spline::SampleRange(int from, int to, int samplesPerCurve, std::vector<Vector2>& out) const {
  const int count = GetPointCount();
  if (count == 0) return;
  // After clamping, `from` at or past `to` yields a single point.
  from = std::clamp(from, 0, count - 1);
  to = std::clamp(to, 0, count - 1);
  out.push_back(_points[static_cast<std::size_t>(from)].position.XY());
  for (int i = from; i < to; ++i) SampleSpan(i, i + 1, samplesPerCurve, out);
}

std::vector<Vector2> Spline::SampleClosed(int samplesPerCurve) const {
  std::vector<Vector2> out;
  const int count = GetPointCount();
  if (count == 0) return out;
  SampleRange(0, count - 1, samplesPerCurve, out);
  // Two points get no closing span, which would only lead back to point 0.
  if (count > 2) {
    SampleSpan(count - 1, 0, samplesPerCurve, out);
    out.pop_back();  // point 0 again
  }
  return out;
}

}  // namespace Velmora
