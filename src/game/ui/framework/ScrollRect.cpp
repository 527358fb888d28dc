/*
 * Turns a scroll fraction into a content offset, and lines children up in a column or row. The
 * layout groups rewrite their own object's sizeDelta on each LateUpdate, while the setters measure
 * content against viewport through RectSizeOf and place the content by the difference. That offset
 * is worked out only when a setter is called, so a later size change does not move the content by
 * itself.
 */
#include "game/ui/framework/ScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

vengine::Vector2 RectSizeOf(const vengine::RectTransform& rect) {
  return rect.laidOut() ? rect.size() : rect.sizeDelta;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  _horizontal = vengine::Mathf::Clamp01(value);
  if (!content || !viewport) return;
  const float overflow = RectSizeOf(*content).x - RectSizeOf(*viewport).x;
  // Content 1000 wide in a 600 wide viewport overflows by 400, so 0.25 gives x = -100.
  content->anchoredPosition.x = overflow > 0.0f ? -overflow * _horizontal : 0.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  _vertical = vengine::Mathf::Clamp01(value);
  if (!content || !viewport) return;
  const float overflow = RectSizeOf(*content).y - RectSizeOf(*viewport).y;
  // Position 1 is the top end, hence the flip: an overflow of 400 at 0.25 shifts the content by
  // 300.
  content->anchoredPosition.y = overflow > 0.0f ? overflow * (1.0f - _vertical) : 0.0f;
}

namespace {

template <bool Vertical>
void ArrangeChildren(vengine::SceneObject& owner, float spacing) {
  auto* self = owner.GetComponent<vengine::RectTransform>();
  float cursor = 0.0f;
  bool first = true;
  for (vengine::Transform* child : owner.transform().children()) {
    if (!child->sceneObject().activeSelf()) continue;
    auto* rt = child->sceneObject().GetComponent<vengine::RectTransform>();
    if (!rt) continue;
    // Gaps go only between placed children: heights 100 and 50 with spacing 10 land at 0 and -110
    // and total 160.
    if (!first) cursor += spacing;
    first = false;
    if (Vertical) {
      // Both anchors share one point, so sizeDelta is the child's real size, as the cursor
      // assumes.
      rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
      rt->pivot = {0.5f, 1.0f};
      rt->anchoredPosition = {0.0f, -cursor};
      cursor += rt->sizeDelta.y;
    } else {
      rt->anchorMin = rt->anchorMax = {0.0f, 0.5f};
      rt->pivot = {0.0f, 0.5f};
      rt->anchoredPosition = {cursor, 0.0f};
      cursor += rt->sizeDelta.x;
    }
  }
  if (self) {
    if (Vertical) {
      self->sizeDelta.y = cursor;
    } else {
      self->sizeDelta.x = cursor;
    }
  }
}

}  // namespace

void VerticalLayoutGroup::Arrange() { ArrangeChildren<true>(sceneObject(), spacing); }
void HorizontalLayoutGroup::Arrange() { ArrangeChildren<false>(sceneObject(), spacing); }

}  // namespace Velmora
