#pragma once
// How a root canvas maps units to pixels. ScaleWithScreenSize blends between fitting the
// reference width and the reference height in log space (match 0 = width, 1 = height, 0.5 =
// both equally), so one layout works for any aspect ratio; ConstantPixelSize uses a fixed
// factor.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vengine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only

  /// Pixels per canvas unit for a screen of `screen` pixels.
  float ComputeScale(Vector2 screen) const;
};

}  // namespace vengine
