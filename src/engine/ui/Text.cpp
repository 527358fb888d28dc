/*
 * Converts a label's canvas-unit settings into a pixel style, then picks the size or wrap width
 * and passes a pixel box to the renderer. StyleFor serves both measuring and drawing, so
 * PreferredSize uses the same rounded font size that drawing starts from. The object's own scale
 * stays out of the style and goes to DrawText separately.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace vengine {

TextStyle Text::StyleFor(float k) const {
  TextStyle s;
  s.size = std::max(1.0f, std::round(fontSize * k));
  s.bold = bold;
  s.color = color;
  if (outline && outlineWidth > 0) {
    s.outlineWidth = std::max(1.0f, std::round(outlineWidth * k));
    s.outlineColor = outlineColor;
  }
  s.shadow = shadow;
  s.shadowColor = shadowColor;
  // The label's offset has y up and the style's has y down, hence the sign change: (2, -3) at k =
  // 2 becomes (4, 6).
  s.shadowOffset = {shadowOffset.x * k, -shadowOffset.y * k};
  s.gradient = gradient;
  s.gradientTop = gradientTop;
  s.gradientBottom = gradientBottom;
  const int col = static_cast<int>(alignment) % 3;
  s.lineAlign = col == 0 ? TextAlign::Left : (col == 1 ? TextAlign::Center : TextAlign::Right);
  return s;
}

Vector2 Text::PreferredSize(Renderer& renderer) const {
  const RectTransform* rt = rectTransform();
  const float k = rt && rt->laidOut() ? rt->canvasScale() : 1.0f;
  const Vector2 px = renderer.MeasureText(text, StyleFor(k));
  return {px.x / k, px.y / k};
}

void Text::DrawGraphic(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  const Color c = FinalColor(ctx.alpha);
  if (c.a <= 0.0f) return;
  TextStyle style = StyleFor(ctx.canvasScale);
  style.color = c;
  const Affine2& m = rt->localToCanvas();
  const Vector2 sc = m.ScaleFactors();
  const float scale = std::min(sc.x, sc.y);
  if (scale <= 0.001f) return;
  const RectF local = rt->rect();
  const Vector2 centre = m.Apply(local.center());
  const float wpx = local.w * sc.x * ctx.canvasScale, hpx = local.h * sc.y * ctx.canvasScale;
  // Canvas y grows upwards and the box's y downwards. With a screen height of 1080, a centre at y
  // = 300, scale 1 and a height of 100, the top is 1080 - 300 - 50 = 730.
  const RectF box{centre.x * ctx.canvasScale - wpx * 0.5f, rt->screenHeight() - centre.y * ctx.canvasScale - hpx * 0.5f, wpx, hpx};
  const float boxUnscaledW = local.w * ctx.canvasScale;
  // One-line width from the cache (a hash look-up once rendered) decides fitting and wrapping.
  const TextImage* line = ctx.renderer.text().Get(text, style);
  const float lineWidth = line ? static_cast<float>(line->width) : 0.0f;
  if (bestFit) {
    if (lineWidth > boxUnscaledW && lineWidth > 0) {
      // Shrinks in proportion to the overflow: size 48 with a 300 pixel line in a 200 pixel box
      // gives 32. Rounding down keeps the estimate from exceeding the width, and minFontSize is
      // the lower limit.
      style.size = std::max(std::round(minFontSize * ctx.canvasScale), std::floor(style.size * boxUnscaledW / lineWidth));
    }
  } else if (wrap && boxUnscaledW > 0) {
    if (lineWidth > boxUnscaledW || text.find('\n') != std::string::npos) style.wrapWidth = static_cast<int>(boxUnscaledW);
  }
  // The anchor values run row by row in threes, so MiddleRight = 5 gives column 2 and row 1.
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const TextAlign h = col == 0 ? TextAlign::Left : (col == 1 ? TextAlign::Center : TextAlign::Right);
  const TextVerticalAlign v = row == 0 ? TextVerticalAlign::Top : (row == 1 ? TextVerticalAlign::Middle : TextVerticalAlign::Bottom);
  ctx.renderer.DrawText(text, box, style, h, v, scale);
}

}  // namespace vengine
