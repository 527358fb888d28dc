#pragma once
// A text label. Font size, outline width and shadow offset are canvas units, so text keeps
// its proportions at any screen size and is rasterised at the real pixel size (crisp on
// high-DPI screens). Chinese strings pick the CJK face by themselves. The object's scale
// (button bounces) stretches the cached texture rather than re-rasterising each frame.

#include <string>

#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"

namespace vengine {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s) : text(std::move(s)) { raycastTarget = false; }

  std::string text;
  float fontSize = 36.0f;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // break lines at the rectangle's width
  /// Shrink (down to minFontSize) until one line fits the rectangle's width.
  bool bestFit = false;
  float minFontSize = 12.0f;

  bool outline = false;
  Color outlineColor = Color::Black();
  float outlineWidth = 3.0f;

  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.5f};
  Vector2 shadowOffset{2.0f, -3.0f};  // units, y up

  /// Vertical gradient from top to bottom colour, multiplied by `color`'s alpha.
  bool gradient = false;
  Color gradientTop = Color::White();
  Color gradientBottom = Color::Black();

  /// The style this label draws with at a canvas scale (pixels per unit).
  TextStyle StyleFor(float canvasScale) const;
  /// Width and height of the text in canvas units at the canvas's current scale.
  Vector2 PreferredSize(class Renderer& renderer) const;

  void DrawGraphic(UIDrawContext& context) override;
};

}  // namespace vengine
