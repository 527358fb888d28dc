/*
 * Redraws a segment's outline from index-based heights: Regenerate clears the spline of the
 * SplineShape beside it, asks GetY for each surface point, closes the outline below and bakes it.
 */
#include "game/world/GroundGenerator.h"

#include <cmath>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/world/PerlinNoise.h"
#include "game/world/SplineShape.h"

namespace Velmora {

using vengine::Vector3;

float GroundGenerator::GetY(int i) const {
  if (!isUsedNoise) return _yMultiplier;
  if (i < _flatStart) return 0.0f;
  // Shifts the index past the flat start: with _flatStart 3 and _firstIndex 50, point 3 is
  // computed with n = 50.
  const int n = i - _flatStart + _firstIndex;
  if (_funcType == FuncType::TrigonometricFunctions) {
    const float u = _random ? _random(D, E) : D;
    const float x = _xMultiplier * static_cast<float>(n);
    return A * std::sin(x * B + C) + (x * u) * F;
  }
  return PerlinNoise2D(0.0f, _noiseStep * static_cast<float>(n)) * _yMultiplier;
}

bool GroundGenerator::Regenerate() {
  if (!_dataFolder.empty() &&
      std::filesystem::exists(std::filesystem::path(_dataFolder) / (sceneObject().name() + ".txt"))) {
    return false;
  }
  SplineShape* shape = GetComponent<SplineShape>();
  if (!shape) return false;
  Spline& s = shape->spline();
  s.Clear();
  const Vector3 p = transform().position();
  const float t = _xMultiplier * _curveSmoothness;
  for (int i = 0; i < _levelLength; ++i) {
    s.InsertPointAt(i, {p.x + _xMultiplier * static_cast<float>(i), p.y + GetY(i), p.z});
    // The two end points get no tangents here, as the outline turns down to the closing points
    // there.
    if (i == 0 || i == _levelLength - 1) continue;
    s.SetTangentMode(i, TangentMode::Continuous);
    s.SetLeftTangent(i, {-t, 0, 0});
    s.SetRightTangent(i, {t, 0, 0});
  }
  if (_levelLength > 0) {
    // The right corner is added before the left one, so the outline runs around without crossing
    // itself.
    const Vector3 last = s.GetPosition(_levelLength - 1);
    s.InsertPointAt(_levelLength, {last.x, p.y - _bottom, 0});
    s.InsertPointAt(_levelLength + 1, {p.x, p.y - _bottom, 0});
  }
  shape->Bake();
  return true;
}

}  // namespace Velmora
