#pragma once
// Editing-time tile of road: rebuilds a Perlin-noise outline of a random 5 .. 14 points across
// its current drawn width, starting at the end point of `Prev` and closing `_bottom` below its
// origin.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {

class GroundTile : public vengine::Component {
 public:
  vengine::Ref<GroundTile> Prev;
  float _xMultiplier = 2.0f;
  float _yMultiplier = 2.0f;
  float _curveSmoothness = 0.5f;
  float _noiseStep = 0.5f;
  float _bottom = 10.0f;

  /// Uniform integer in [lo, hiExclusive) for the point count.
  void SetRandomInt(std::function<int(int, int)> random) { _random = std::move(random); }
  /// The drawn width: the x extent of the current surface (xMultiplier × 9 when empty).
  float DrawnWidth() const;
  /// Rebuilds the outline; false without a SplineShape.
  bool Rebuild();

 private:
  std::function<int(int, int)> _random;
};

}  // namespace Velmora
