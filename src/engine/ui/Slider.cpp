/*
 * Turns presses, drags and arrow moves into a value, and shows that value by writing the anchors
 * of the fill and the handle. Pointer input becomes a fraction from 0 to 1 in UpdateFromPointer
 * and is mapped to the range by SetNormalizedValue, while OnMove steps the value directly. Both
 * routes end in Set, which clamps, stores, redraws and then notifies. The range and direction are
 * plain fields, so assigning them moves nothing until the next Set or enable.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace vengine {

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, _value);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float nv = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) nv = std::round(nv);
  const bool changed = nv != _value;
  _value = nv;
  // The anchors are updated before listeners run, so a listener finds the handle already at the
  // new value.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int axis = horizontal() ? 0 : 1;
  auto set = [&](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
  if (RectTransform* fill = fillRect.get()) {
    Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
    // A reversed slider fills from the far end: t = 0.25 gives anchors 0.75 to 1.
    if (reversed()) {
      set(mn, 1.0f - t);
      set(mx, 1.0f);
    } else {
      set(mn, 0.0f);
      set(mx, t);
    }
    fill->anchorMin = mn;
    fill->anchorMax = mx;
  }
  if (RectTransform* handle = handleRect.get()) {
    const float p = reversed() ? 1.0f - t : t;
    Vector2 mn = handle->anchorMin, mx = handle->anchorMax;
    set(mn, p);
    set(mx, p);
    handle->anchorMin = mn;
    handle->anchorMax = mx;
  }
}

void Slider::UpdateFromPointer(Vector2 screen) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Vector2 local = rt->ScreenToLocal(screen);
  const RectF r = rt->rect();
  float t = horizontal() ? (r.w > 0 ? (local.x - r.x) / r.w : 0.0f) : (r.h > 0 ? (local.y - r.y) / r.h : 0.0f);
  t = Mathf::Clamp01(t);
  if (reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  UpdateFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateFromPointer(e.position);
}

bool Slider::OnMove(MoveDirection d, BaseEventData&) {
  if (!IsInteractable()) return false;
  const bool alongAxis = horizontal() ? (d == MoveDirection::Left || d == MoveDirection::Right)
                                      : (d == MoveDirection::Up || d == MoveDirection::Down);
  if (!alongAxis) return false;
  const bool increase = (d == MoveDirection::Right || d == MoveDirection::Up) != reversed();
  // Whole-number sliders step by 1 because a tenth of a small range would be rounded away: in 0 to
  // 3 it is 0.3, which rounds back to the old value.
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(_value + (increase ? step : -step));
  return true;
}

}  // namespace vengine
