#pragma once
// Geometry helpers of the UI: fitting a picture into a box, pointer-over-UI checks, scroll
// positions and quadratic Bézier points.

#include "engine/core/Math.h"

namespace Velmora {

class ScrollRect;

class UIUtil {
 public:
  /// False without a touch; otherwise whether the first touch is over a UI object.
  static bool IsTouchedUI();
  /// Whether the mouse is over an object on the layer named "UI".
  static bool IsPointerOverGameObject();

  /// A uniform scale that fits a w x h box inside maxW x maxH so that it touches the bound
  /// (scaling down or up); 1 when a side exactly equals its bound.
  static vengine::Vector3 GetFixedScale(float width, float height, float maxWidth, float maxHeight);
  /// A uniform scale relative to the larger bound B and the larger side M of the box.
  static vengine::Vector3 GetFixedMaxScale(float width, float height, float maxWidth, float maxHeight);

  /// As UIExtension::GetScrollViewNormalizedPosition, with errors through the game logger.
  static float GetScrollViewNormalizedPosition(ScrollRect& scrollView, int childIndex, bool inverse, float pixelOffset);

  /// The quadratic Bézier point (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
  static vengine::Vector3 Bezier(vengine::Vector3 p0, vengine::Vector3 p1, vengine::Vector3 p2, float t);
  /// The curve from start to end whose control point is GetBetweenPoint(start, end, percent)
  /// multiplied component-wise by r.
  static vengine::Vector3 Bezier(vengine::Vector3 start, vengine::Vector3 end, float t, float percent, vengine::Vector3 r);
  /// start + direction(start -> end) * (distance * percent).
  static vengine::Vector3 GetBetweenPoint(vengine::Vector3 start, vengine::Vector3 end, float percent);
};

}  // namespace Velmora
