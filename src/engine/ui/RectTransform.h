#pragma once
// The rectangle of a UI object inside its parent's rectangle, in canvas units (y up):
//   anchors min/max   fractions of the parent rectangle the corners are tied to
//   pivot             the point (fraction of this rectangle) placed at the anchored position
//   anchoredPosition  offset of the pivot from the anchor reference point
//   sizeDelta         size added to the anchored span (the plain size when both anchors meet)
// Rotation and scale come from the object's Transform and apply around the pivot.
// Layout is computed by the UISystem once per frame (and before pointer raycasts; an undrawn
// frame's on the first read, see DeferredLayout); the computed rectangle and its canvas/screen
// mapping are read from here.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/DeferredLayout.h"

namespace vengine {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100.0f, 100.0f};

  /// Fixed size at anchors = pivot = `anchor` (e.g. (0.5, 0.5) centred).
  void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }
  /// Stretches to fill the parent, inset by the margins (left, top, right, bottom in units).
  void SetStretch(Insets margins = {}) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(margins.left - margins.right) * 0.5f, (margins.bottom - margins.top) * 0.5f};
    sizeDelta = {-(margins.left + margins.right), -(margins.top + margins.bottom)};
  }

  // --- Computed by the layout pass ---------------------------------------------------------
  /// Local rectangle relative to the pivot (x, y = bottom-left corner, canvas units).
  RectF rect() const {
    DeferredLayout::Flush();
    return _rect;
  }
  Vector2 size() const {
    DeferredLayout::Flush();
    return {_rect.w, _rect.h};
  }
  /// Local space -> canvas space (units, y up, origin bottom-left of the canvas).
  const Affine2& localToCanvas() const {
    DeferredLayout::Flush();
    return _toCanvas;
  }
  /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> ScreenCorners() const;
  /// Axis-aligned screen bounds in pixels.
  RectF ScreenRect() const;
  Vector2 ScreenCenter() const;
  /// Whether a screen point (pixels) lies inside the rectangle (rotation and scale applied).
  bool ContainsScreenPoint(Vector2 screen) const;
  /// Screen point -> local point (units, relative to the pivot).
  Vector2 ScreenToLocal(Vector2 screen) const;
  /// Screen pixels per canvas unit of this object's canvas.
  float canvasScale() const {
    DeferredLayout::Flush();
    return _canvasScale;
  }
  float screenHeight() const {
    DeferredLayout::Flush();
    return _screenHeight;
  }
  bool laidOut() const {
    DeferredLayout::Flush();
    return _laidOut;
  }

  /// Layout of this rectangle in a parent rectangle (the UISystem's pass).
  void ComputeLayout(const RectF& parentRect, const Affine2& parentToCanvas, float canvasScale, float screenHeight);
  /// The root canvas's own layout: the whole canvas.
  void SetRootLayout(Vector2 canvasSize, float canvasScale, float screenHeight);

 private:
  Vector2 CanvasToScreen(Vector2 p) const { return {p.x * _canvasScale, _screenHeight - p.y * _canvasScale}; }

  RectF _rect{-50, -50, 100, 100};
  Affine2 _toCanvas;
  float _canvasScale = 1.0f;
  float _screenHeight = 0.0f;
  bool _laidOut = false;
};

}  // namespace vengine
