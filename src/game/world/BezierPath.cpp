/*
 * Samples a curve that starts and ends at two objects and is pulled towards a third, reading their
 * positions at each call.
 */
#include "game/world/BezierPath.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Velmora {

using vengine::Vector3;

Vector3 QuadraticBezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  const float u = 1.0f - t;
  // Points (0,0), (1,2), (2,0) at t = 0.5 blend to (0.5,1) and (1.5,1), then to (1,1).
  return (p0 * u + p1 * t) * u + (p1 * u + p2 * t) * t;
}

void BezierPath::SetStartPos(Vector3 pos) {
  if (startPoint) startPoint->transform().SetPosition(pos);
}

std::vector<Vector3> BezierPath::GetPath() const {
  std::vector<Vector3> out;
  if (!startPoint || !middlePoint || !endPoint || pointCount < 1) return out;
  const Vector3 p0 = startPoint->transform().position();
  const Vector3 p1 = middlePoint->transform().position();
  const Vector3 p2 = endPoint->transform().position();
  // Inclusive bound, so t reaches exactly 1.
  for (int i = 0; i <= pointCount; ++i) {
    out.push_back(QuadraticBezier(p0, p1, p2, static_cast<float>(i) / static_cast<float>(pointCount)));
  }
  return out;
}

}  // namespace Velmora
