#pragma once
// Editing-time authoring of fixed road segments (tools/groundgen writes them as assets); no role
// while playing. Draws the outline of the SplineShape on its object: `_levelLength` surface
// points spaced `_xMultiplier` apart from the object's position, heights from GetY, closed
// `_bottom` units below the object.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Velmora {

enum class FuncType { TrigonometricFunctions = 0, PerlinNoise = 1 };

class GroundGenerator : public vengine::Component {
 public:
  FuncType _funcType = FuncType::PerlinNoise;
  int _levelLength = 50;
  float _xMultiplier = 2.0f;
  float _yMultiplier = 2.0f;
  float _curveSmoothness = 0.5f;
  bool isUsedNoise = false;
  float A = 1, B = 1, C = 1, D = 1, E = 1, F = 1;
  float _noiseStep = 0.5f;
  float _bottom = 10.0f;
  /// Authoring extras: the first points stay at the object's height, and the noise index starts
  /// at `_firstIndex` so a segment can continue the previous one's hills.
  int _flatStart = 0;
  int _firstIndex = 0;

  /// Folder holding "<object name>.txt" files that lock an outline against regeneration.
  void SetDataFolder(std::string folder) { _dataFolder = std::move(folder); }
  /// Uniform float in [lo, hi] for the trigonometric roughness.
  void SetRandom(std::function<float(float, float)> random) { _random = std::move(random); }

  float GetY(int i) const;
  /// Redraws the outline; false (untouched) when a lock file exists or there is no SplineShape.
  bool Regenerate();

 private:
  std::string _dataFolder;
  std::function<float(float, float)> _random;
};

}  // namespace Velmora
