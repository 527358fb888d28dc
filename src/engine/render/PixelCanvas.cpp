/*
 * Rasterises shapes in floating-point colour by measuring a signed distance at pixel centres. The
 * shape methods choose a box and a distance function and hand both to FillSdf, which turns
 * distance into coverage and lets Blend composite the result onto _pixels. Shapes land in call
 * order, so an erase cuts only what was painted before it. ToSurface converts the finished picture
 * to 8-bit channels.
 */
#include "engine/render/PixelCanvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace vengine {

// Sizes below 1 become 1, so the canvas always has a pixel. _pixels is sized from the clamped
// members, which must stay declared before it.
PixelCanvas::PixelCanvas(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _pixels(static_cast<std::size_t>(_width) * _height, Color::Clear()) {}

Color PixelCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
  return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void PixelCanvas::Clear(Color c) { std::fill(_pixels.begin(), _pixels.end(), c); }

// Does not check x and y; FillSdf clips its loops to the canvas first.
void PixelCanvas::Blend(int x, int y, Color src, float coverage, bool erase) {
  Color& dst = _pixels[static_cast<std::size_t>(y) * _width + x];
  if (erase) {
    // Erasing scales alpha alone; the paint's colour and its alpha play no part.
    dst.a *= 1.0f - coverage;
    return;
  }
  const float sa = src.a * coverage;
  if (sa <= 0.0f) return;
  const float outA = sa + dst.a * (1.0f - sa);
  if (outA <= 1e-6f) {
    dst = Color::Clear();
    return;
  }
  // Straight-alpha "over": the colours are weighted by alpha and divided by the total. Source 0.5
  // over destination 0.5 gives outA 0.75 and k 0.25, so the source supplies two thirds of the
  // colour.
  const float k = dst.a * (1.0f - sa);
  dst.r = (src.r * sa + dst.r * k) / outA;
  dst.g = (src.g * sa + dst.g * k) / outA;
  dst.b = (src.b * sa + dst.b * k) / outA;
  dst.a = outA;
}

void PixelCanvas::FillSdf(RectF bounds, const SdfFn& sdf, const Paint& paint, float feather) {
  // The soft edge reaches feather / 2 beyond the shape, so this margin keeps it from being cut off
  // at the box.
  const float pad = feather + 1.0f;
  const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x - pad)));
  const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y - pad)));
  const int x1 = std::min(_width, static_cast<int>(std::ceil(bounds.xMax() + pad)));
  const int y1 = std::min(_height, static_cast<int>(std::ceil(bounds.yMax() + pad)));
  float gy0 = paint.y0, gy1 = paint.y1;
  if (gy0 == gy1) {
    gy0 = bounds.y;
    gy1 = bounds.yMax();
  }
  const float f = std::max(feather, 0.001f);
  for (int y = y0; y < y1; ++y) {
    const float py = y + 0.5f;
    const float t = gy1 != gy0 ? Mathf::Clamp01((py - gy0) / (gy1 - gy0)) : 0.0f;
    const Color c = Color::Lerp(paint.top, paint.bottom, t);
    for (int x = x0; x < x1; ++x) {
      const float d = sdf({x + 0.5f, py});
      // The edge itself gets half coverage. With feather 1, d = -0.5 is full and d = 0.5 is empty;
      // with feather 8 the ramp runs from -4 to 4.
      const float coverage = Mathf::Clamp01(0.5f - d / f);
      if (coverage > 0.0f) Blend(x, y, c, coverage, paint.erase);
    }
  }
}

float PixelCanvas::SdCircle(Vector2 p, Vector2 c, float r) { return Vector2::Distance(p, c) - r; }

float PixelCanvas::SdRoundedRect(Vector2 p, RectF rect, float radius) {
  const Vector2 half{rect.w * 0.5f, rect.h * 0.5f};
  // A corner cannot exceed half the shorter side: radius 15 on a 40 by 20 rectangle becomes 10.
  const float r = std::min({radius, half.x, half.y});
  const Vector2 c = rect.center();
  // Folds the four quadrants into one and measures from the centre of the corner arc. Positive
  // parts give the distance around the corner; inside, the larger negative one counts. At the
  // centre of a 40 by 20 rectangle with radius 5, qx = -15 and qy = -5, so the result is -5 - 5 =
  // -10.
  const float qx = std::fabs(p.x - c.x) - half.x + r;
  const float qy = std::fabs(p.y - c.y) - half.y + r;
  const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float PixelCanvas::SdSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 pa = p - a, ba = b - a;
  const float len2 = ba.SqrLength();
  // A segment of zero length measures the distance to its single point.
  const float h = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(pa, ba) / len2) : 0.0f;
  return (pa - ba * h).Length();
}

float PixelCanvas::SdPolygon(Vector2 p, std::span<const Vector2> v) {
  const std::size_t n = v.size();
  // Too few points count as infinitely far outside, so nothing is covered.
  if (n < 3) return std::numeric_limits<float>::max();
  float d = std::numeric_limits<float>::max();
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    d = std::min(d, SdSegment(p, v[j], v[i]));
    // Each edge crossed to the right of p flips the state. The one-sided y comparison counts a
    // shared vertex once and skips horizontal edges, which also keeps the divisor from being zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return inside ? -d : d;
}

void PixelCanvas::FillCircle(Vector2 centre, float radius, const Paint& paint) {
  FillSdf({centre.x - radius, centre.y - radius, radius * 2, radius * 2},
          [=](Vector2 p) { return SdCircle(p, centre, radius); }, paint);
}

void PixelCanvas::StrokeCircle(Vector2 centre, float radius, float width, const Paint& paint) {
  const float r = radius + width * 0.5f;
  // The absolute distance turns the disc into a ring: radius 60 and width 6 cover 57 to 63.
  FillSdf({centre.x - r, centre.y - r, r * 2, r * 2},
          [=](Vector2 p) { return std::fabs(SdCircle(p, centre, radius)) - width * 0.5f; }, paint);
}

void PixelCanvas::FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint) {
  // Distance approximated by scaling the unit circle's; exact enough for anti-aliasing.
  const float k = std::min(radii.x, radii.y);
  FillSdf({centre.x - radii.x, centre.y - radii.y, radii.x * 2, radii.y * 2},
          [=](Vector2 p) {
            const Vector2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
            return (q.Length() - 1.0f) * k;
          },
          paint);
}

void PixelCanvas::FillRoundedRect(RectF rect, float radius, const Paint& paint) {
  FillSdf(rect, [=](Vector2 p) { return SdRoundedRect(p, rect, radius); }, paint);
}

void PixelCanvas::StrokeRoundedRect(RectF rect, float radius, float width, const Paint& paint) {
  const float hw = width * 0.5f;
  FillSdf({rect.x - hw, rect.y - hw, rect.w + width, rect.h + width},
          [=](Vector2 p) { return std::fabs(SdRoundedRect(p, rect, radius)) - hw; }, paint);
}

// Needs at least one point, or the box stays inside out; the callers return early on too few.
static RectF BoundsOf(std::span<const Vector2> points, float pad) {
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 mx{-mn.x, -mn.y};
  for (const Vector2& q : points) {
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  return RectF::FromMinMax(mn - Vector2{pad, pad}, mx + Vector2{pad, pad});
}

void PixelCanvas::FillPolygon(std::span<const Vector2> points, const Paint& paint) {
  if (points.size() < 3) return;
  std::vector<Vector2> pts(points.begin(), points.end());
  FillSdf(BoundsOf(points, 0), [pts](Vector2 p) { return SdPolygon(p, pts); }, paint);
}

// Taking the nearest segment rounds ends and joints, and blends each pixel once, so a translucent
// line does not darken where segments meet.
void PixelCanvas::StrokePolyline(std::span<const Vector2> points, float width, const Paint& paint, bool closed) {
  if (points.size() < 2) return;
  std::vector<Vector2> pts(points.begin(), points.end());
  const float hw = width * 0.5f;
  FillSdf(BoundsOf(points, hw),
          [pts, hw, closed](Vector2 p) {
            float d = std::numeric_limits<float>::max();
            for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i]));
            if (closed) d = std::min(d, SdSegment(p, pts.back(), pts.front()));
            return d - hw;
          },
          paint);
}

void PixelCanvas::FillLine(Vector2 a, Vector2 b, float width, const Paint& paint) {
  const Vector2 pts[2] = {a, b};
  StrokePolyline(pts, width, paint, false);
}

// The falloff spans blur on both sides of the edge: with blur 8 the shadow is full 8 pixels
// inside, half at the edge and gone 8 pixels outside.
void PixelCanvas::DropShadow(RectF rect, float radius, float blur, Color color) {
  const float b = std::max(blur, 1.0f);
  const RectF grown{rect.x - b, rect.y - b, rect.w + 2 * b, rect.h + 2 * b};
  // A wide feather on the rounded-rect distance gives a smooth falloff, centred on the edge.
  FillSdf(grown, [=](Vector2 p) { return SdRoundedRect(p, rect, radius); }, Paint::Solid(color), b * 2.0f);
}

void PixelCanvas::Desaturate(float amount) {
  for (Color& c : _pixels) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // Compresses the range to 0.12..0.92, so black lifts to dark grey and white dims. Alpha is
    // untouched.
    const float grey = l * 0.8f + 0.12f;
    c.r = Mathf::LerpUnclamped(c.r, grey, amount);
    c.g = Mathf::LerpUnclamped(c.g, grey, amount);
    c.b = Mathf::LerpUnclamped(c.b, grey, amount);
  }
}

SurfacePtr PixelCanvas::ToSurface() const {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  SDL_LockSurface(s.get());
  for (int y = 0; y < _height; ++y) {
    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes.
    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < _width; ++x) {
      const Rgba8 c = ToRgba8(_pixels[static_cast<std::size_t>(y) * _width + x]);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  SDL_UnlockSurface(s.get());
  return s;
}

}  // namespace vengine
