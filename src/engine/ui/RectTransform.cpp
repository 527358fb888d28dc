/*
 * Turns anchors, pivot, offset and size into a pivot-relative rectangle plus a matrix to canvas
 * space, and maps between that rectangle and screen pixels. ComputeLayout needs the parent's
 * rectangle and matrix, so parents must be laid out before their children; SetRootLayout starts
 * the chain. The screen queries flush any deferred layout first and then read the stored results.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace vengine {

void RectTransform::ComputeLayout(const RectF& p, const Affine2& parentToCanvas, float canvasScale, float screenHeight) {
  // With a parent 800 wide at x = -400, anchors 0 to 1, sizeDelta -20 and a centred pivot, the
  // span is 800, the size 780, the pivot lands at 0 and _rect starts at -390.
  const Vector2 aMin{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
  const Vector2 aMax{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
  const Vector2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  const Vector2 pivotPoint{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                           aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  _rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  const Transform& t = transform();
  const Vector3 s = t.localScale();
  // The order of the products matters: a point is scaled, then rotated about the pivot at the
  // local origin, then moved to the pivot point.
  Affine2 local = Affine2::Translate(pivotPoint);
  if (t.localRotation() != 0.0f) local = local * Affine2::Rotate(t.localRotation());
  if (s.x != 1.0f || s.y != 1.0f) local = local * Affine2::Scale({s.x, s.y});
  _toCanvas = parentToCanvas * local;
  _canvasScale = canvasScale;
  _screenHeight = screenHeight;
  _laidOut = true;
}

void RectTransform::SetRootLayout(Vector2 canvasSize, float canvasScale, float screenHeight) {
  anchorMin = anchorMax = pivot = {0.5f, 0.5f};
  sizeDelta = canvasSize;
  anchoredPosition = {};
  _rect = {-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y};
  // Moves the centred rectangle so that its bottom-left corner is the canvas origin: for 800 x
  // 600, local (-400, -300) maps to (0, 0).
  _toCanvas = Affine2::Translate({canvasSize.x * 0.5f, canvasSize.y * 0.5f});
  _canvasScale = canvasScale;
  _screenHeight = screenHeight;
  _laidOut = true;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
  DeferredLayout::Flush();
  return {CanvasToScreen(_toCanvas.Apply({_rect.x, _rect.y})), CanvasToScreen(_toCanvas.Apply({_rect.x, _rect.yMax()})),
          CanvasToScreen(_toCanvas.Apply({_rect.xMax(), _rect.yMax()})), CanvasToScreen(_toCanvas.Apply({_rect.xMax(), _rect.y}))};
}

RectF RectTransform::ScreenRect() const {
  const auto c = ScreenCorners();
  Vector2 mn = c[0], mx = c[0];
  for (const Vector2& q : c) {
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  return RectF::FromMinMax(mn, mx);
}

Vector2 RectTransform::ScreenCenter() const {
  DeferredLayout::Flush();
  return CanvasToScreen(_toCanvas.Apply(_rect.center()));
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  DeferredLayout::Flush();
  // Undoes CanvasToScreen, so _canvasScale must not be 0. At scale 2 and height 1200, screen (200,
  // 1000) is canvas (100, 100).
  const Vector2 canvas{screen.x / _canvasScale, (_screenHeight - screen.y) / _canvasScale};
  return _toCanvas.Inverse().Apply(canvas);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  DeferredLayout::Flush();
  if (!_laidOut) return false;
  const Vector2 l = ScreenToLocal(screen);
  return l.x >= _rect.x && l.x <= _rect.xMax() && l.y >= _rect.y && l.y <= _rect.yMax();
}

}  // namespace vengine
