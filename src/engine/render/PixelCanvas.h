#pragma once
// A CPU raster for art drawn in code. Shapes are filled from signed distance functions, so every
// edge is anti-aliased and a soft shadow is the same shape with a wider edge. The result becomes
// one SDL surface, and from it one cached texture (see SpriteCache): drawing happens once, not
// per frame.
//
//   PixelCanvas c(128, 128);
//   c.FillCircle({64, 64}, 60, Paint::Vertical(Hex(0xFFE066), Hex(0xE0A800)));
//   c.StrokeCircle({64, 64}, 60, 6, Paint::Solid(Hex(0xB07800)));
//
// Coordinates are pixels, x right, y down; a pixel's centre is at (x + 0.5, y + 0.5).

#include <functional>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace vengine {

/// How a shape is coloured: a flat colour or a vertical gradient between two y values.
struct Paint {
  Color top = Color::White();
  Color bottom = Color::White();
  float y0 = 0.0f;  // where `top` applies; with y0 == y1 the shape's own bounds are used
  float y1 = 0.0f;
  bool erase = false;  // cut the shape out of what is already there instead of painting

  static Paint Solid(Color c) { return {c, c, 0, 0, false}; }
  static Paint Vertical(Color topColor, Color bottomColor, float fromY = 0, float toY = 0) {
    return {topColor, bottomColor, fromY, toY, false};
  }
  static Paint Erase() { return {Color::White(), Color::White(), 0, 0, true}; }
};

class PixelCanvas {
 public:
  using SdfFn = std::function<float(Vector2)>;

  PixelCanvas(int width, int height);

  int width() const { return _width; }
  int height() const { return _height; }
  Color At(int x, int y) const;

  void Clear(Color c = Color::Clear());

  /// Fills every pixel of `bounds` where `sdf` (negative inside, in pixels) covers it;
  /// `feather` widens the anti-aliased edge (1 = crisp, larger = soft).
  void FillSdf(RectF bounds, const SdfFn& sdf, const Paint& paint, float feather = 1.0f);

  void FillCircle(Vector2 centre, float radius, const Paint& paint);
  void StrokeCircle(Vector2 centre, float radius, float width, const Paint& paint);
  void FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint);
  void FillRoundedRect(RectF rect, float radius, const Paint& paint);
  void StrokeRoundedRect(RectF rect, float radius, float width, const Paint& paint);
  /// Closed polygon, either winding; self-intersections fill even-odd.
  void FillPolygon(std::span<const Vector2> points, const Paint& paint);
  void StrokePolyline(std::span<const Vector2> points, float width, const Paint& paint, bool closed = false);
  void FillLine(Vector2 a, Vector2 b, float width, const Paint& paint);
  /// A blurred rounded rectangle, for drop shadows under panels and buttons.
  void DropShadow(RectF rect, float radius, float blur, Color color);

  /// Greys the picture (luminance, a little lighter), the look of a disabled control.
  void Desaturate(float amount = 1.0f);

  /// An RGBA32 surface copy of the pixels (straight alpha).
  SurfacePtr ToSurface() const;
  const std::vector<Color>& pixels() const { return _pixels; }
  std::vector<Color>& mutablePixels() { return _pixels; }

  // Signed distance helpers (negative inside).
  static float SdCircle(Vector2 p, Vector2 c, float r);
  static float SdRoundedRect(Vector2 p, RectF rect, float radius);
  static float SdSegment(Vector2 p, Vector2 a, Vector2 b);
  static float SdPolygon(Vector2 p, std::span<const Vector2> points);

 private:
  void Blend(int x, int y, Color src, float coverage, bool erase);

  int _width;
  int _height;
  std::vector<Color> _pixels;
};

}  // namespace vengine
