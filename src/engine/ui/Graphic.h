#pragma once
// Base of everything a canvas draws (Image, Text). Needs a RectTransform on its object.
// `color` is the authored colour; controls tint it further through SetStateTint (pressed,
// disabled, ...) without touching the authored value.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/DeferredLayout.h"

namespace vengine {

class Renderer;
class RectTransform;
class Canvas;

struct UIDrawContext {
  Renderer& renderer;
  float alpha = 1.0f;        // combined canvas-group alpha
  float canvasScale = 1.0f;  // pixels per canvas unit
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// The nearest canvas at or above this object.
  Canvas* canvas() const;

  void SetStateTint(Color tint) { _stateTint = tint; }
  Color stateTint() const { return _stateTint; }
  /// Authored colour times the state tint times the group alpha.
  Color FinalColor(float groupAlpha) const {
    Color c = Multiply(color, _stateTint);
    c.a *= groupAlpha;
    return c;
  }

  virtual void DrawGraphic(UIDrawContext& context) = 0;

  /// Position in the last draw order (higher = drawn later = on top); -1 if not drawn.
  int drawIndex() const {
    DeferredLayout::Flush();
    return _drawIndex;
  }
  void SetDrawIndex(int index) { _drawIndex = index; }

 private:
  Color _stateTint = Color::White();
  int _drawIndex = -1;
};

}  // namespace vengine
