#pragma once
// A spline outline: control points, each with a tangent mode and left/right tangent vectors
// (relative to the point). Consecutive points are joined by cubic Bézier curves whose inner
// handles are the right tangent of the first and the left tangent of the second; a point in
// linear mode contributes no handle, so a pair of linear points is a straight line.

#include <vector>

#include "engine/core/Math.h"

namespace Velmora {

enum class TangentMode { Linear = 0, Continuous = 1, Broken = 2 };

struct SplineControlPoint {
  vengine::Vector3 position;
  TangentMode mode = TangentMode::Linear;
  vengine::Vector3 leftTangent;
  vengine::Vector3 rightTangent;
};

class Spline {
 public:
  void Clear() { _points.clear(); }
  int GetPointCount() const { return static_cast<int>(_points.size()); }
  /// Inserts at `index` (0..count); out-of-range indices append.
  void InsertPointAt(int index, vengine::Vector3 position);
  vengine::Vector3 GetPosition(int index) const { return _points.at(static_cast<std::size_t>(index)).position; }
  void SetPosition(int index, vengine::Vector3 position) { _points.at(static_cast<std::size_t>(index)).position = position; }
  TangentMode GetTangentMode(int index) const { return _points.at(static_cast<std::size_t>(index)).mode; }
  void SetTangentMode(int index, TangentMode mode) { _points.at(static_cast<std::size_t>(index)).mode = mode; }
  vengine::Vector3 GetLeftTangent(int index) const { return _points.at(static_cast<std::size_t>(index)).leftTangent; }
  void SetLeftTangent(int index, vengine::Vector3 t) { _points.at(static_cast<std::size_t>(index)).leftTangent = t; }
  vengine::Vector3 GetRightTangent(int index) const { return _points.at(static_cast<std::size_t>(index)).rightTangent; }
  void SetRightTangent(int index, vengine::Vector3 t) { _points.at(static_cast<std::size_t>(index)).rightTangent = t; }
  const std::vector<SplineControlPoint>& points() const { return _points; }
  void SetPoints(std::vector<SplineControlPoint> points) { _points = std::move(points); }

  /// Samples the curve from control point `from` to `to` (inclusive, to > from) with
  /// `samplesPerCurve` pieces per curved span; straight spans give just their end points.
  /// The first sample is exactly control point `from`, each span ends exactly on its point.
  void SampleRange(int from, int to, int samplesPerCurve, std::vector<vengine::Vector2>& out) const;
  /// The closed outline: every span including the closing one from the last point back to 0,
  /// without repeating point 0 at the end.
  std::vector<vengine::Vector2> SampleClosed(int samplesPerCurve) const;

 private:
  void SampleSpan(int a, int b, int samplesPerCurve, std::vector<vengine::Vector2>& out) const;
  std::vector<SplineControlPoint> _points;
};

}  // namespace Velmora
