#pragma once
// A scroll view: a viewport rectangle showing part of a content rectangle, scrolled along one
// axis by a normalised position (0 = left / bottom end, 1 = right / top end), and the list
// layouts that stack the content's children with a spacing. Used by lists that bring one of
// their items into view (UIExtension::GetScrollViewNormalizedPosition).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class RectTransform;
}

namespace Velmora {

class ScrollRect : public vengine::Component {
 public:
  vengine::Ref<vengine::RectTransform> viewport;
  vengine::Ref<vengine::RectTransform> content;
  bool horizontal = false;
  bool vertical = true;

  float horizontalNormalizedPosition() const { return _horizontal; }
  float verticalNormalizedPosition() const { return _vertical; }
  /// Moves the content so that `value` of its overflow lies left of the viewport.
  void SetHorizontalNormalizedPosition(float value);
  /// Moves the content so that `value` of its overflow lies below the viewport.
  void SetVerticalNormalizedPosition(float value);

 private:
  float _horizontal = 0.0f;
  float _vertical = 1.0f;
};

/// Stacks the active children top to bottom, `spacing` units apart, and sizes the content.
class VerticalLayoutGroup : public vengine::Component {
 public:
  float spacing = 0.0f;
  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
};

/// Stacks the active children left to right, `spacing` units apart, and sizes the content.
class HorizontalLayoutGroup : public vengine::Component {
 public:
  float spacing = 0.0f;
  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
};

/// Width and height of a rectangle: the laid-out size when a layout pass ran, else the
/// authored size.
vengine::Vector2 RectSizeOf(const vengine::RectTransform& rect);

}  // namespace Velmora
