/*
 * Paints the UI's sprites from signed distance shapes, gradients and strokes, and files each
 * painting routine under a sprite name in a SpriteCache. Small helpers build distance functions,
 * negative inside a shape, and stack shadow, outline and fill; the Draw functions combine them
 * from back to front, so the order of calls decides what covers what. RegisterSprites ties each
 * routine to a canvas size, and the pixel coordinates in a routine hold for that size alone. No
 * state is shared between routines, so each can be changed or redrawn independently.
 */
#include "engine/ui/UIStyle.h"

#include <cmath>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "engine/render/SpriteCache.h"

namespace vengine {
namespace {

// [SECTION] Drawing helpers
// [SECTION] Panels, buttons and small parts
// [SECTION] Backgrounds
// [SECTION] Icons

using Sdf = PixelCanvas::SdfFn;

// Moves all four edges outward by d, or inward when d is negative: {28, 28, 184, 184} with -5
// becomes {33, 33, 174, 174}. Nothing clamps the result, so shrinking by more than half a side
// gives a negative size.
RectF Grow(RectF r, float d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

/// A shape with a soft drop shadow, a dark outline of `w` pixels and its fill.
void Outlined(PixelCanvas& c, RectF bounds, const Sdf& sdf, const Paint& fill, Color outline, float w, bool shadow = true) {
  // Painted from back to front: shadow, outline, fill. Callers that lay a part over another one
  // pass false, so that no shadow darkens the part beneath.
  if (shadow) {
    // Sampling the shape at p - {0, 5} moves it 5 pixels down, because y grows downward. With w =
    // 6 the box grows by 14, which holds the 6 pixel outline and the shift with 3 pixels left at
    // the bottom.
    c.FillSdf(Grow(bounds, w + 8), [&](Vector2 p) { return sdf(p - Vector2{0, 5}) - w; }, Paint::Solid({0, 0, 0, 0.28f}), 7.0f);
  }
  // Subtracting w from a signed distance pushes the edge out by w, so this is the same silhouette
  // w pixels larger. The fill drawn next covers its middle and leaves a band of ink.
  c.FillSdf(Grow(bounds, w), [&](Vector2 p) { return sdf(p) - w; }, Paint::Solid(outline));
  c.FillSdf(bounds, sdf, fill);
}

// The returned function owns its points, so it stays valid after the caller's vector is gone. A
// caller that also needs Bounds keeps its own vector, since the argument is taken by value.
Sdf Poly(std::vector<Vector2> pts) {
  return [pts = std::move(pts)](Vector2 p) { return PixelCanvas::SdPolygon(p, pts); };
}

// Needs at least one point. Starting from the first point rather than from zero keeps the origin
// out of the box: the gem's outline gives corners (22, 24) and (138, 142).
RectF Bounds(const std::vector<Vector2>& pts) {
  Vector2 mn = pts.front(), mx = pts.front();
  for (const Vector2& q : pts) {
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  return RectF::FromMinMax(mn, mx);
}

// Captures the rectangle and radius by value, so the function may outlive the arguments it was
// built from.
Sdf RoundRect(RectF r, float radius) {
  return [=](Vector2 p) { return PixelCanvas::SdRoundedRect(p, r, radius); };
}

// The distance to a segment less a half width gives a bar with round ends, twice halfWidth thick.
// The close icon passes 11 and gets arms 22 pixels thick.
Sdf Capsule(Vector2 a, Vector2 b, float halfWidth) {
  return [=](Vector2 p) { return PixelCanvas::SdSegment(p, a, b) - halfWidth; };
}

// The smaller of two distances is negative wherever either shape is inside. Joining shapes before
// outlining them puts the ink round the combined silhouette; two outlined shapes would leave the
// second one's ink running across the first.
Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); };
}

constexpr Color kInk = UIStyle::Ink;
constexpr Color kWhite = Color::White();

// [SECTION] Panels, buttons and small parts ---------------------------------------------------

void DrawPanel(PixelCanvas& c, bool dark) {
  // The body leaves 28 of the 240 pixels free on each side for the shadow. At kSpriteScale 2 that
  // is 14 units, the value of UIStyle::kPanelShadow, so the margin and that constant have to
  // change together.
  const RectF body{28, 28, 184, 184};
  c.DropShadow({body.x, body.y + 10, body.w, body.h}, 48, 16, {0.05f, 0.08f, 0.16f, dark ? 0.45f : 0.32f});
  if (dark) {
    // This full-size shape remains visible as a 5 pixel rim, because the next fill covers all but
    // its edge. The light panel is built the same way.
    c.FillRoundedRect(body, 48, Paint::Solid(Color{1, 1, 1, 0.22f}));
    c.FillRoundedRect(Grow(body, -5), 44, Paint::Vertical(Hex(0x2C3D5E, 0.94f), Hex(0x1B2740, 0.94f)));
  } else {
    c.FillRoundedRect(body, 48, Paint::Solid(Hex(0x9FB1CB)));
    c.FillRoundedRect(Grow(body, -5), 44, Paint::Vertical(UIStyle::PanelTop, UIStyle::PanelBottom));
    // A faint inner highlight along the top edge.
    c.StrokeRoundedRect(Grow(body, -9), 40, 2, Paint::Vertical(Color{1, 1, 1, 0.9f}, Color{1, 1, 1, 0.0f}, body.y, body.y + 60));
  }
}

// light and base are the ends of the face's gradient. shade fills the bevel and is also what
// UIStyle::ButtonShade returns, so a label outline in that colour matches the button's lower edge.
struct ButtonTones {
  Color light, base, shade;
};

// The return after the switch catches a value outside the enum and gives the green tones, the same
// fallback as UIStyle::ButtonSprite, so picture and shade agree.
ButtonTones TonesOf(ButtonColor color) {
  switch (color) {
    case ButtonColor::Green: return {Hex(0x9BEA5B), Hex(0x46B530), Hex(0x2A7D1E)};
    case ButtonColor::Orange: return {Hex(0xFFC75A), Hex(0xF5821A), Hex(0xB2520A)};
    case ButtonColor::Blue: return {Hex(0x74D3FF), Hex(0x2590E8), Hex(0x15599E)};
    case ButtonColor::Grey: return {Hex(0xE3E7EC), Hex(0xA4ACB7), Hex(0x6B7380)};
  }
  return {Hex(0x9BEA5B), Hex(0x46B530), Hex(0x2A7D1E)};
}

void DrawButton(PixelCanvas& c, ButtonColor color) {
  const ButtonTones t = TonesOf(color);
  // The bevel is the face moved down by 14. Since the face is painted over it, what stays visible
  // is a strip from y = 176 to y = 190. The outline takes the minimum of both distances, so one 6
  // pixel edge runs round the pair.
  const RectF face{8, 8, 184, 168};
  const RectF bevel{8, 22, 184, 168};
  const float r = 46;
  // Outline around face and bevel together, then the bevel, the face and its gloss.
  c.FillSdf(Grow({8, 8, 184, 182}, 6),
            [&](Vector2 p) { return std::min(PixelCanvas::SdRoundedRect(p, face, r), PixelCanvas::SdRoundedRect(p, bevel, r)) - 6; },
            Paint::Solid(kInk));
  c.FillRoundedRect(bevel, r, Paint::Solid(t.shade));
  // The gradient's range is given as the face's own top and bottom, 8 to 176, so the light tone
  // begins at the upper edge and the base tone is reached just where the bevel starts.
  c.FillRoundedRect(face, r, Paint::Vertical(t.light, t.base, face.y, face.yMax()));
  c.FillRoundedRect({22, 16, 156, 64}, 30, Paint::Vertical(Color{1, 1, 1, 0.42f}, Color{1, 1, 1, 0.06f}));
  // A darker rim at the bottom of the face, where it meets the bevel.
  c.StrokeRoundedRect(Grow(face, -2), r - 2, 3, Paint::Vertical(Color{0, 0, 0, 0}, WithAlpha(t.shade, 0.5f), face.y + 100, face.yMax()));
}

// A radius of 32 is half the height of 64, which turns both ends into half circles. The shape
// fills the sprite to its edges, with no margin.
void DrawPill(PixelCanvas& c, Color color) { c.FillRoundedRect({0, 0, 96, 64}, 32, Paint::Solid(color)); }

void DrawKnob(PixelCanvas& c) {
  // The shadow's box is centred on (48, 52), 6 pixels below the disc, and has the same radius of
  // 34 on all corners, which makes it round.
  c.DropShadow({14, 18, 68, 68}, 34, 6, {0, 0, 0, 0.35f});
  c.FillCircle({48, 46}, 38, Paint::Solid(kInk));
  // A disc of radius 32 over the ink disc of 38 leaves a 6 pixel ring.
  c.FillCircle({48, 46}, 32, Paint::Vertical(kWhite, Hex(0xD9E2EE)));
}

void DrawCheck(PixelCanvas& c) {
  const std::vector<Vector2> pts{{22, 52}, {42, 72}, {76, 28}};
  // The same points are stroked twice. Widths of 26 and 14 leave (26 - 14) / 2 = 6 pixels of ink
  // on each side.
  c.StrokePolyline(pts, 26, Paint::Solid(kInk));
  c.StrokePolyline(pts, 14, Paint::Solid(kWhite));
}

void DrawToggle(PixelCanvas& c, bool on) {
  // Both states share this box and its ink edge, so swapping the two sprites changes the inside
  // without moving the control.
  const RectF box{8, 8, 80, 80};
  c.FillRoundedRect(box, 20, Paint::Solid(kInk));
  if (on) {
    c.FillRoundedRect(Grow(box, -6), 15, Paint::Vertical(Hex(0x9BEA5B), Hex(0x46B530)));
    const std::vector<Vector2> pts{{28, 48}, {43, 63}, {68, 32}};
    c.StrokePolyline(pts, 12, Paint::Solid(kWhite));
  } else {
    c.FillRoundedRect(Grow(box, -6), 15, Paint::Vertical(kWhite, Hex(0xDCE4EE)));
  }
}

// [SECTION] Backgrounds -------------------------------------------------------------------------

void DrawSky(PixelCanvas& c) {
  // A constant distance of -10 counts as well inside at every pixel, so the gradient fills the
  // sprite right up to its borders with no softened edge. Colour varies with y alone, so 8 pixels
  // of width are enough.
  c.FillSdf({0, 0, 8, 256}, [](Vector2) { return -10.0f; }, Paint::Vertical(Hex(0x3FA9E6), Hex(0xC8EEFF)));
}

void DrawHills(PixelCanvas& c) {
  // Builds one ridge as a polygon. The sine weights 0.6 and 0.4 add up to 1, so the height stays
  // within base - amp and base + amp: 80 to 160 for the first layer, 140 to 200 for the second.
  // The gradient starts at the highest level a crest can reach.
  auto layer = [&](float base, float amp, float freq, float phase, Color top, Color bottom) {
    std::vector<Vector2> pts;
    // The end is inclusive and 512 is a multiple of 8, so the last point falls on the sprite's
    // right edge. Another step size that misses 512 would leave a slanted gap there.
    for (int x = 0; x <= 512; x += 8) {
      const float fx = static_cast<float>(x);
      const float y = base - amp * (0.6f * std::sin(fx * freq + phase) + 0.4f * std::sin(fx * freq * 2.3f + phase * 1.7f));
      pts.push_back({fx, y});
    }
    // The polygon is closed at y = 260, below the 256 pixel sprite, which keeps its lower edge out
    // of the picture.
    pts.push_back({512, 260});
    pts.push_back({0, 260});
    c.FillPolygon(pts, Paint::Vertical(top, bottom, base - amp, 256));
  };
  // The far, paler ridge goes first so that the nearer one can cover its foot.
  layer(120, 40, 0.012f, 0.4f, Hex(0xA8DDA0), Hex(0x7CC47A));
  layer(170, 30, 0.018f, 2.1f, Hex(0x6CC25E), Hex(0x3E9A3E));
}

void DrawGlow(PixelCanvas& c) {
  c.FillSdf({0, 0, 128, 128}, [](Vector2 p) { return PixelCanvas::SdCircle(p, {64, 64}, 30); }, Paint::Solid({1, 1, 0.85f, 0.8f}), 60.0f);
}

// [SECTION] Icons (160 x 160, shown at 80 units) -------------------------------------------------

void DrawCoin(PixelCanvas& c) {
  const Vector2 o{80, 78};
  Outlined(c, {o.x - 66, o.y - 66, 132, 132}, [&](Vector2 p) { return PixelCanvas::SdCircle(p, o, 66); },
           Paint::Vertical(Hex(0xFFE98A), Hex(0xF0A400)), Hex(0x7A4A00), 6);
  c.StrokeCircle(o, 50, 6, Paint::Solid(Hex(0xD08A00, 0.85f)));
  std::vector<Vector2> star;
  // Ten points 36 degrees apart alternate between radius 32 and 13.5, giving five spikes. The
  // start at -90 degrees points up because y grows downward: i = 0 lands on (80, 48), with the
  // added 2 moving the whole star down.
  for (int i = 0; i < 10; ++i) {
    const float a = (-90.0f + 36.0f * i) * Mathf::Deg2Rad;
    const float r = i % 2 == 0 ? 32.0f : 13.5f;
    star.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a) + 2});
  }
  c.FillPolygon(star, Paint::Vertical(Hex(0xFFF4B8), Hex(0xE89B00)));
  // The final true closes the line from the last point back to the first; without it one edge of
  // the star would have no border.
  c.StrokePolyline(star, 3, Paint::Solid(Hex(0xB87400)), true);
  c.FillEllipse({56, 44}, {18, 9}, Paint::Solid({1, 1, 1, 0.55f}));
}

void DrawGem(PixelCanvas& c) {
  // The facets below repeat these corners as literals. A corner moved here has to be moved in the
  // upper band and in the facet lines too, or they no longer meet the outline.
  const std::vector<Vector2> outline{{22, 58}, {52, 24}, {108, 24}, {138, 58}, {80, 142}};
  Outlined(c, Bounds(outline), Poly(outline), Paint::Vertical(Hex(0xFF9AD2), Hex(0xD0156F)), Hex(0x5A0A33), 6);
  c.FillPolygon(std::vector<Vector2>{{22, 58}, {52, 24}, {108, 24}, {138, 58}}, Paint::Solid(Hex(0xFFC4E4, 0.85f)));
  c.FillPolygon(std::vector<Vector2>{{52, 58}, {108, 58}, {80, 142}}, Paint::Solid({1, 1, 1, 0.28f}));
  c.StrokePolyline(std::vector<Vector2>{{22, 58}, {138, 58}}, 3, Paint::Solid(Hex(0xB0105E, 0.7f)));
  c.StrokePolyline(std::vector<Vector2>{{52, 24}, {66, 58}, {80, 24}, {94, 58}, {108, 24}}, 3, Paint::Solid(Hex(0xB0105E, 0.5f)));
  c.FillPolygon(std::vector<Vector2>{{44, 64}, {56, 64}, {74, 108}}, Paint::Solid({1, 1, 1, 0.6f}));
}

void DrawFuel(PixelCanvas& c) {
  // Handle and spout behind the body.
  c.StrokeRoundedRect({48, 18, 44, 30}, 12, 18, Paint::Solid(kInk));
  // Laid over an 18 pixel ink stroke of the same rectangle, this 8 pixel stroke leaves 5 pixels of
  // ink on both sides.
  c.StrokeRoundedRect({48, 18, 44, 30}, 12, 8, Paint::Solid(Hex(0xA01414)));
  const std::vector<Vector2> spout{{98, 34}, {124, 14}, {136, 28}, {112, 48}};
  // The spout gets no shadow of its own; the body is drawn next and casts its shadow over the
  // spout's lower part.
  Outlined(c, Bounds(spout), Poly(spout), Paint::Vertical(Hex(0x9CA3AF), Hex(0x4B5563)), kInk, 5, false);
  Outlined(c, {30, 42, 100, 104}, RoundRect({30, 42, 100, 104}, 18), Paint::Vertical(Hex(0xFF6B5E), Hex(0xC21818)), kInk, 6);
  c.FillLine({52, 66}, {108, 122}, 9, Paint::Solid(Hex(0x8E0F0F, 0.55f)));
  c.FillLine({108, 66}, {52, 122}, 9, Paint::Solid(Hex(0x8E0F0F, 0.55f)));
  c.FillRoundedRect({40, 50, 24, 60}, 10, Paint::Vertical(Color{1, 1, 1, 0.45f}, Color{1, 1, 1, 0.0f}));
}

void DrawPause(PixelCanvas& c) {
  // The bars stay separate shapes, each with its own ink. The gap from x = 70 to x = 90 loses 7
  // pixels to each outline, so 6 stay open; a wider outline would soon join the bars.
  Outlined(c, {42, 32, 28, 96}, RoundRect({42, 32, 28, 96}, 9), Paint::Solid(kWhite), kInk, 7);
  Outlined(c, {90, 32, 28, 96}, RoundRect({90, 32, 28, 96}, 9), Paint::Solid(kWhite), kInk, 7);
}

void DrawGear(PixelCanvas& c) {
  const Vector2 o{80, 80};
  std::vector<Vector2> pts;
  const int teeth = 8;
  // Each tooth adds four corners: up from radius 50 to 66 at -17 and -9 degrees, then down again
  // at 9 and 17. Teeth are 45 degrees apart, so the valley between two of them spans 45 - 34 = 11
  // degrees. The corners must be added in rising angle or the polygon crosses itself.
  for (int i = 0; i < teeth; ++i) {
    const float a = 360.0f / teeth * i;
    const float offsets[4] = {-17, -9, 9, 17};
    const float radii[4] = {50, 66, 66, 50};
    for (int k = 0; k < 4; ++k) {
      const float r = (a + offsets[k]) * Mathf::Deg2Rad;
      pts.push_back({o.x + radii[k] * std::cos(r), o.y + radii[k] * std::sin(r)});
    }
  }
  // The larger of two distances keeps what lies inside both, here the polygon and everything
  // beyond radius 21, which cuts the hole. At the centre the second term is 21, so outside. The 7
  // pixel outline also grows into the hole and leaves an opening of radius 14.
  const Sdf gear = [poly = Poly(pts), o](Vector2 p) { return std::max(poly(p), 21.0f - Vector2::Distance(p, o)); };
  Outlined(c, {14, 14, 132, 132}, gear, Paint::Vertical(kWhite, Hex(0xDCE3EC)), kInk, 7);
}

void DrawMap(PixelCanvas& c) {
  const std::vector<Vector2> outline{{18, 40}, {60, 26}, {100, 40}, {142, 26}, {142, 126}, {100, 140}, {60, 126}, {18, 140}};
  Outlined(c, Bounds(outline), Poly(outline), Paint::Solid(Hex(0xF6E2B3)), kInk, 6);
  // The folds are the lines at x = 60 and x = 100. Darkening the panel between them makes the
  // sheet look creased, so its corners must match the outline's.
  c.FillPolygon(std::vector<Vector2>{{60, 26}, {100, 40}, {100, 140}, {60, 126}}, Paint::Solid(Hex(0xE2C98E)));
  c.FillPolygon(std::vector<Vector2>{{18, 92}, {60, 80}, {100, 96}, {142, 84}, {142, 126}, {100, 140}, {60, 126}, {18, 140}},
                Paint::Solid(Hex(0x8FD07A, 0.9f)));
  const std::vector<Vector2> route{{32, 120}, {52, 96}, {78, 104}, {98, 78}};
  // Starts at 1 because each step joins a point to the one before it; four points give three
  // lines.
  for (std::size_t i = 1; i < route.size(); ++i) c.FillLine(route[i - 1], route[i], 5, Paint::Solid(Hex(0xD64545)));
  // The point of the pin goes first and the round head covers its flat top: the head reaches down
  // to y = 61, past the triangle's upper edge at 56.
  const std::vector<Vector2> pin{{104, 76}, {92, 56}, {116, 56}};
  c.FillPolygon(pin, Paint::Solid(Hex(0xD63031)));
  Outlined(c, {96, 28, 32, 32}, [](Vector2 p) { return PixelCanvas::SdCircle(p, {112, 46}, 15); }, Paint::Solid(Hex(0xFF4D4D)), kInk, 4, false);
  c.FillCircle({112, 46}, 6, Paint::Solid(kWhite));
}

void DrawLock(PixelCanvas& c) {
  std::vector<Vector2> shackle{{48, 82}};
  // Runs from 180 to 360 degrees, which is the upper half circle with y downward: i = 0 gives (48,
  // 60), i = 8 gives (80, 28), i = 16 gives (112, 60). The points added before and after the loop
  // turn this arch into two straight legs.
  for (int i = 0; i <= 16; ++i) {
    const float a = (180.0f + 180.0f * i / 16) * Mathf::Deg2Rad;
    shackle.push_back({80 + 32 * std::cos(a), 60 + 32 * std::sin(a)});
  }
  shackle.push_back({112, 82});
  c.StrokePolyline(shackle, 24, Paint::Solid(kInk));
  c.StrokePolyline(shackle, 11, Paint::Vertical(Hex(0xE5E9EF), Hex(0x9AA3AF)));
  // Drawn after the shackle so that the body, which begins at y = 72, hides the ends of the legs
  // at y = 82.
  Outlined(c, {30, 72, 100, 76}, RoundRect({30, 72, 100, 76}, 16), Paint::Vertical(Hex(0xFFD966), Hex(0xE39600)), kInk, 6);
  c.FillCircle({80, 102}, 11, Paint::Solid(kInk));
  c.FillRoundedRect({74, 104, 12, 26}, 4, Paint::Solid(kInk));
  c.FillRoundedRect({38, 78, 84, 18}, 8, Paint::Solid({1, 1, 1, 0.3f}));
}

void DrawCrown(PixelCanvas& c) {
  const std::vector<Vector2> body{{22, 122}, {18, 54}, {52, 84}, {80, 32}, {108, 84}, {142, 54}, {138, 122}};
  Outlined(c, Bounds(body), Poly(body), Paint::Vertical(Hex(0xFFE066), Hex(0xF0A000)), Hex(0x6B4200), 6);
  // Each ball is centred 4 pixels above a peak of the body, so it covers the sharp corner. Moving
  // a peak means moving its ball as well.
  for (Vector2 tip : {Vector2{18, 50}, Vector2{80, 28}, Vector2{142, 50}}) {
    Outlined(c, {tip.x - 10, tip.y - 10, 20, 20}, [tip](Vector2 p) { return PixelCanvas::SdCircle(p, tip, 10); },
             Paint::Vertical(Hex(0xFFF1A8), Hex(0xF0A000)), Hex(0x6B4200), 4, false);
  }
  // The band comes after the body and covers its lower edge, and the jewels go on top of the band.
  Outlined(c, {20, 108, 120, 24}, RoundRect({20, 108, 120, 24}, 6), Paint::Vertical(Hex(0xF5B000), Hex(0xC77800)), Hex(0x6B4200), 4, false);
  c.FillCircle({50, 120}, 7, Paint::Solid(Hex(0xE23B3B)));
  c.FillCircle({80, 120}, 8, Paint::Solid(Hex(0x2F8CE0)));
  c.FillCircle({110, 120}, 7, Paint::Solid(Hex(0x32B54A)));
  c.FillPolygon(std::vector<Vector2>{{40, 70}, {50, 82}, {44, 104}, {34, 100}}, Paint::Solid({1, 1, 1, 0.35f}));
}

void DrawFlag(PixelCanvas& c) {
  const RectF flag{40, 24, 100, 66};
  Outlined(c, flag, RoundRect(flag, 4), Paint::Solid(kWhite), kInk, 5);
  // Cells are 100 / 5 = 20 by 66 / 3 = 22 pixels. Those with an even i + j are painted dark, 8 of
  // the 15, and the white flag beneath shows through the rest.
  const int cols = 5, rows = 3;
  const float cw = flag.w / cols, ch = flag.h / rows;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      if ((i + j) % 2) continue;
      const RectF sq{flag.x + i * cw, flag.y + j * ch, cw, ch};
      // Takes the overlap of the square and the flag, so the dark corner squares follow the flag's
      // 4 pixel rounding instead of poking over its outline.
      c.FillSdf(sq, [sq, flag](Vector2 p) { return std::max(PixelCanvas::SdRoundedRect(p, sq, 0), PixelCanvas::SdRoundedRect(p, flag, 4)); },
                Paint::Solid(Hex(0x1F2937)));
    }
  }
  Outlined(c, {30, 16, 12, 132}, RoundRect({30, 16, 12, 132}, 6), Paint::Vertical(Hex(0xF3F4F6), Hex(0x9CA3AF)), kInk, 4);
}

void DrawClose(PixelCanvas& c) {
  // The arm ends lie at 48 and 112, and the half width of 11 carries them to 37 and 123, just
  // within the box from 36 to 124 passed below. Thicker arms need a larger box.
  const Sdf x = Union(Capsule({48, 48}, {112, 112}, 11), Capsule({112, 48}, {48, 112}, 11));
  Outlined(c, {36, 36, 88, 88}, x, Paint::Solid(kWhite), kInk, 7);
}

// The bar has the same rectangle as the horizontal bar of the plus, so the two icons line up when
// shown side by side.
void DrawMinus(PixelCanvas& c) { Outlined(c, {36, 66, 88, 28}, RoundRect({36, 66, 88, 28}, 12), Paint::Solid(kWhite), kInk, 7); }

void DrawPlus(PixelCanvas& c) {
  const Sdf plus = Union(RoundRect({36, 66, 88, 28}, 12), RoundRect({66, 36, 28, 88}, 12));
  Outlined(c, {36, 36, 88, 88}, plus, Paint::Solid(kWhite), kInk, 7);
}

void DrawPlay(PixelCanvas& c) {
  const std::vector<Vector2> tri{{56, 40}, {124, 80}, {56, 120}};
  // Subtracting 8 rounds the corners but also grows the triangle by 8 on all sides. The box is
  // grown by the same amount, from 68 by 80 to 84 by 96, to keep the rounded edge inside it.
  const Sdf rounded = [poly = Poly(tri)](Vector2 p) { return poly(p) - 8.0f; };
  Outlined(c, Grow(Bounds(tri), 8), rounded, Paint::Vertical(kWhite, Hex(0xE1E7EF)), kInk, 7);
}

void DrawVideo(PixelCanvas& c) {
  // The lens is drawn before the camera body, whose right edge at x = 108 covers the lens tip at x
  // = 104.
  const std::vector<Vector2> lens{{104, 80}, {142, 54}, {142, 106}};
  Outlined(c, Bounds(lens), [poly = Poly(lens)](Vector2 p) { return poly(p) - 3.0f; }, Paint::Vertical(kWhite, Hex(0xDCE3EC)), kInk, 6);
  Outlined(c, {18, 46, 90, 68}, RoundRect({18, 46, 90, 68}, 14), Paint::Vertical(kWhite, Hex(0xDCE3EC)), kInk, 6);
  c.FillCircle({40, 66}, 8, Paint::Solid(Hex(0xE53935)));
}

// Part icons: one picture per kind of vehicle part, readable at a garage slot's 76 px.

/// Points along an arc of radius r around o, from `from` to `to` degrees (screen y down).
std::vector<Vector2> Arc(Vector2 o, float r, float from, float to, int steps = 32) {
  std::vector<Vector2> pts;
  for (int i = 0; i <= steps; ++i) {
    const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
    pts.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
  }
  return pts;
}

/// A thick line with the icons' ink edge.
void InkedLine(PixelCanvas& c, const std::vector<Vector2>& pts, float width, const Paint& fill) {
  // The extra 12 pixels of width come out as 6 on each side of the coloured line.
  c.StrokePolyline(pts, width + 12.0f, Paint::Solid(kInk));
  c.StrokePolyline(pts, width, fill);
}

void DrawEngine(PixelCanvas& c) {
  // Exhaust, block with cooling fins, red cylinder head, pulley.
  InkedLine(c, {{124, 96}, {146, 96}, {146, 132}}, 10, Paint::Solid(Hex(0x9CA3AF)));
  Outlined(c, {30, 60, 98, 72}, RoundRect({30, 60, 98, 72}, 10), Paint::Vertical(Hex(0xC9D1DA), Hex(0x6B7785)), kInk, 6);
  for (float y : {78.0f, 96.0f, 114.0f}) c.FillLine({46, y}, {112, y}, 6, Paint::Solid(Hex(0x4B5563, 0.7f)));
  Outlined(c, {42, 28, 74, 28}, RoundRect({42, 28, 74, 28}, 8), Paint::Vertical(Hex(0xFF6B5E), Hex(0xC21818)), kInk, 6, false);
  c.FillRoundedRect({52, 32, 22, 8}, 4, Paint::Solid({1, 1, 1, 0.45f}));
  // The pulley comes after the block because it overlaps it: it spans x = 12 to 48 while the block
  // starts at 30.
  Outlined(c, {12, 80, 36, 36}, [](Vector2 p) { return PixelCanvas::SdCircle(p, {30, 98}, 18); },
           Paint::Vertical(Hex(0x4B5563), Hex(0x1F2937)), kInk, 5, false);
  c.FillCircle({30, 98}, 6, Paint::Solid(Hex(0xD1D5DB)));
}

void DrawSpring(PixelCanvas& c) {
  // A strut: damper rod inside an orange coil between two plates.
  Outlined(c, {68, 26, 24, 108}, RoundRect({68, 26, 24, 108}, 6), Paint::Vertical(Hex(0x9CA3AF), Hex(0x4B5563)), kInk, 5, false);
  std::vector<Vector2> coil{{80, 38}};
  // Swings between x = 118 and x = 42 while going down 14 pixels a turn, from (118, 46) to (42,
  // 116). The points at x = 80 before and after bring the coil back to the middle, where the
  // plates drawn later overlap its ends.
  for (int i = 0; i < 6; ++i) coil.push_back({i % 2 == 0 ? 118.0f : 42.0f, 46.0f + 14.0f * static_cast<float>(i)});
  coil.push_back({80, 124});
  InkedLine(c, coil, 12, Paint::Vertical(Hex(0xFFD166), Hex(0xF08A00)));
  Outlined(c, {34, 16, 92, 18}, RoundRect({34, 16, 92, 18}, 6), Paint::Vertical(Hex(0xE5E9EF), Hex(0x9AA3AF)), kInk, 5);
  Outlined(c, {34, 126, 92, 18}, RoundRect({34, 126, 92, 18}, 6), Paint::Vertical(Hex(0xE5E9EF), Hex(0x9AA3AF)), kInk, 5);
}

void DrawTire(PixelCanvas& c) {
  const Vector2 o{80, 80};
  Outlined(c, {14, 14, 132, 132}, [o](Vector2 p) { return PixelCanvas::SdCircle(p, o, 66); },
           Paint::Vertical(Hex(0x4A505A), Hex(0x1F2329)), kInk, 5);
  // Tread blocks round the edge.
  for (int i = 0; i < 14; ++i) {
    const float a = 360.0f / 14.0f * static_cast<float>(i) * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    c.FillLine(o + d * 52.0f, o + d * 64.0f, 9, Paint::Solid(Hex(0x111318)));
  }
  Outlined(c, {46, 46, 68, 68}, [o](Vector2 p) { return PixelCanvas::SdCircle(p, o, 34); },
           Paint::Vertical(Hex(0xF3F4F6), Hex(0x9CA3AF)), Hex(0x111318), 4, false);
  // Five bolts 72 degrees apart on a circle of radius 21, the first straight up at (80, 59).
  for (int i = 0; i < 5; ++i) {
    const float a = (-90.0f + 72.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
    c.FillCircle(o + Vector2{std::cos(a), std::sin(a)} * 21.0f, 5, Paint::Solid(Hex(0x4B5563)));
  }
  c.FillCircle(o, 9, Paint::Solid(Hex(0x374151)));
  c.FillEllipse({62, 54}, {12, 6}, Paint::Solid({1, 1, 1, 0.5f}));
}

void DrawFourWheelDrive(PixelCanvas& c) {
  // Seen from above: a shaft from the engine drives both axles, all four wheels turn.
  InkedLine(c, {{80, 40}, {80, 120}}, 12, Paint::Solid(Hex(0xF08A00)));
  for (float y : {40.0f, 120.0f}) InkedLine(c, {{40, y}, {120, y}}, 10, Paint::Solid(Hex(0xC9D1DA)));
  // The wheels are 28 by 48, so these corners put their centres at y = 40 and y = 120, on the axle
  // lines. They are painted over the axle ends, and the hubs in the last loop over the places
  // where shaft and axles meet.
  for (float x : {14.0f, 118.0f}) {
    for (float y : {16.0f, 96.0f}) {
      Outlined(c, {x, y, 28, 48}, RoundRect({x, y, 28, 48}, 10), Paint::Vertical(Hex(0x4A505A), Hex(0x1F2329)), kInk, 5);
      for (float k = 1; k < 4; ++k) c.FillLine({x + 5, y + 12 * k}, {x + 23, y + 12 * k}, 4, Paint::Solid(Hex(0x111318)));
    }
  }
  for (float y : {40.0f, 120.0f}) {
    Outlined(c, {66, y - 14, 28, 28}, [y](Vector2 p) { return PixelCanvas::SdCircle(p, {80, y}, 14); },
             Paint::Vertical(Hex(0xFFD166), Hex(0xF08A00)), kInk, 5, false);
  }
}

void DrawDownForce(PixelCanvas& c) {
  // A rear wing pressing down.
  for (float x : {50.0f, 100.0f}) Outlined(c, {x, 52, 12, 34}, RoundRect({x, 52, 12, 34}, 3), Paint::Solid(Hex(0x4B5563)), kInk, 4, false);
  const std::vector<Vector2> wing{{14, 48}, {146, 30}, {146, 52}, {14, 64}};
  Outlined(c, Bounds(wing), Poly(wing), Paint::Vertical(Hex(0xFF6B5E), Hex(0xC21818)), kInk, 6);
  // Hides the feet of the struts, which end at y = 86, as the wing above hides their tops.
  Outlined(c, {30, 84, 100, 14}, RoundRect({30, 84, 100, 14}, 5), Paint::Vertical(Hex(0x9CA3AF), Hex(0x4B5563)), kInk, 5, false);
  for (float x : {44.0f, 80.0f, 116.0f}) {
    // Seven points go round the arrow: a shaft 14 pixels wide down to y = 122, a head 32 wide, and
    // the tip at y = 146. For x = 44 the head spans 28 to 60.
    const std::vector<Vector2> arrow{{x - 7, 104}, {x + 7, 104}, {x + 7, 122}, {x + 16, 122}, {x, 146}, {x - 16, 122}, {x - 7, 122}};
    Outlined(c, Bounds(arrow), Poly(arrow), Paint::Vertical(Hex(0x9BE7FF), Hex(0x2F8CE0)), kInk, 4, false);
  }
}

void DrawSpeed(PixelCanvas& c) {
  // A speedometer with the needle high.
  const Vector2 o{80, 96};
  // p.y - 128 is negative above y = 128, so taking the maximum cuts the circle off flat at that
  // line. The box in the next call, y from 30 to 128, follows from the same numbers and must
  // change with them.
  const Sdf dial = [o](Vector2 p) { return std::max(PixelCanvas::SdCircle(p, o, 66), p.y - 128.0f); };
  Outlined(c, {14, 30, 132, 98}, dial, Paint::Vertical(Hex(0x374151), Hex(0x111827)), kInk, 6);
  const Color bands[3] = {Hex(0x32B54A), Hex(0xFFC83D), Hex(0xE53935)};
  for (int i = 0; i < 3; ++i) {
    // Each band owns 60 degrees, starting at the left. Leaving out 2 degrees at both ends opens a
    // 4 degree gap between neighbours: the first runs from 182 to 238.
    const float from = 180.0f + 60.0f * static_cast<float>(i);
    c.StrokePolyline(Arc(o, 52, from + 2, from + 58, 12), 10, Paint::Solid(bands[i]));
  }
  for (int i = 0; i <= 6; ++i) {
    const float a = (180.0f + 30.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    c.FillLine(o + d * 34.0f, o + d * 42.0f, 4, Paint::Solid(kWhite));
  }
  // A negative angle points above the horizontal, here up and to the right. -35 is the same
  // direction as 325 degrees, which lies in the last, red band.
  const float needle = -35.0f * Mathf::Deg2Rad;
  c.FillLine(o, o + Vector2{std::cos(needle), std::sin(needle)} * 50.0f, 7, Paint::Solid(Hex(0xFF4D4D)));
  c.FillCircle(o, 11, Paint::Solid(Hex(0xE5E9EF)));
}

void DrawStable(PixelCanvas& c) {
  // A spirit level with its bubble in the middle.
  Outlined(c, {10, 54, 140, 52}, RoundRect({10, 54, 140, 52}, 12), Paint::Vertical(Hex(0xFFE066), Hex(0xF0A000)), kInk, 6);
  for (float x : {26.0f, 134.0f}) c.FillCircle({x, 80}, 5, Paint::Solid(Hex(0x8A5A00)));
  Outlined(c, {42, 64, 76, 32}, RoundRect({42, 64, 76, 32}, 14), Paint::Vertical(Hex(0xD9F99D), Hex(0x84CC16)), kInk, 4, false);
  // The bubble spans x = 66 to 94, between the two marks at 60 and 100, so it reads as level. The
  // marks are drawn last to lie over the glass.
  c.FillEllipse({80, 78}, {14, 9}, Paint::Solid(Hex(0xF7FEE7)));
  for (float x : {60.0f, 100.0f}) c.FillLine({x, 66}, {x, 94}, 4, Paint::Solid(kInk));
}

void DrawClimb(PixelCanvas& c) {
  // A steep slope and the way up it.
  const std::vector<Vector2> hill{{12, 144}, {148, 144}, {148, 28}};
  Outlined(c, Bounds(hill), Poly(hill), Paint::Vertical(Hex(0x8CC37A), Hex(0x6B4A2B)), kInk, 6);
  // The strip shares the slope's two end points with the hill and is 16 pixels deep at the right,
  // so it reads as a layer of ground along the slope.
  c.FillPolygon(std::vector<Vector2>{{12, 144}, {148, 28}, {148, 44}, {30, 144}}, Paint::Solid(Hex(0x4C8A40)));
  const std::vector<Vector2> arrow{{30, 112}, {90, 60}, {78, 48}, {124, 34}, {112, 80}, {100, 70}, {40, 122}};
  Outlined(c, Bounds(arrow), Poly(arrow), Paint::Vertical(kWhite, Hex(0xDCE3EC)), kInk, 5, false);
}

void DrawAirSpin(PixelCanvas& c) {
  // A turn in the air: an arrow round a flying wheel.
  const Vector2 o{80, 82};
  InkedLine(c, Arc(o, 50, 200, 470), 14, Paint::Vertical(Hex(0x9BE7FF), Hex(0x2F8CE0)));
  // Must be the angle at which the arc above ends, or the arrowhead comes loose from the line.
  // From 200 to 470 the arc makes three quarters of a turn.
  const float a = 470.0f * Mathf::Deg2Rad;
  const Vector2 tip = o + Vector2{std::cos(a), std::sin(a)} * 50.0f;
  // along is the direction of travel when the angle grows, and out points away from the centre at
  // right angles to it. The head built from them leads 26 pixels forward and is 44 wide, and it
  // turns correctly with any end angle.
  const Vector2 along{-std::sin(a), std::cos(a)}, out{std::cos(a), std::sin(a)};
  const std::vector<Vector2> head{tip + along * 26.0f, tip + out * 22.0f - along * 4.0f, tip - out * 22.0f - along * 4.0f};
  Outlined(c, Bounds(head), Poly(head), Paint::Vertical(Hex(0x9BE7FF), Hex(0x2F8CE0)), kInk, 5, false);
  Outlined(c, {60, 62, 40, 40}, [o](Vector2 p) { return PixelCanvas::SdCircle(p, o, 20); },
           Paint::Vertical(Hex(0x4A505A), Hex(0x1F2329)), kInk, 4, false);
  c.FillCircle(o, 9, Paint::Solid(Hex(0xD1D5DB)));
}

}  // namespace

// The names are literals, so the returned view stays valid for the whole run. RegisterSprites
// takes its names from here too, which keeps lookup and definition in step.
std::string_view UIStyle::ButtonSprite(ButtonColor color) {
  switch (color) {
    case ButtonColor::Green: return "ui/button_green";
    case ButtonColor::Orange: return "ui/button_orange";
    case ButtonColor::Blue: return "ui/button_blue";
    case ButtonColor::Grey: return "ui/button_grey";
  }
  return "ui/button_green";
}

Color UIStyle::ButtonShade(ButtonColor color) { return TonesOf(color).shade; }

void UIStyle::RegisterSprites(SpriteCache& cache) {
  // The border has to contain the 28 pixel margin and the 48 pixel corner radius, 76 together. At
  // 92 it does, and 240 - 184 = 56 pixels remain in the middle for stretching.
  const Insets panelBorder{92, 92, 92, 92};
  cache.Define("ui/panel", {240, 240, [](PixelCanvas& c) { DrawPanel(c, false); }, panelBorder});
  cache.Define("ui/panel_dark", {240, 240, [](PixelCanvas& c) { DrawPanel(c, true); }, panelBorder});
  const Insets buttonBorder{64, 64, 64, 80};
  for (ButtonColor color : {ButtonColor::Green, ButtonColor::Orange, ButtonColor::Blue, ButtonColor::Grey}) {
    // Drawing happens later than this loop, so color is captured by value; a reference would point
    // to a loop variable that no longer exists.
    cache.Define(std::string(ButtonSprite(color)), {200, 200, [color](PixelCanvas& c) { DrawButton(c, color); }, buttonBorder});
  }
  cache.Define("ui/pill", {96, 64, [](PixelCanvas& c) { DrawPill(c, kWhite); }, Insets{34, 30, 34, 30}});
  cache.Define("ui/pill_dark", {96, 64, [](PixelCanvas& c) { DrawPill(c, Hex(0x16213A, 0.55f)); }, Insets{34, 30, 34, 30}});
  cache.Define("ui/circle", {128, 128, [](PixelCanvas& c) { c.FillCircle({64, 64}, 63, Paint::Solid(kWhite)); }, {}});
  // The tutorial's pulsing ring, and the dimming with a round window cut out of it.
  cache.Define("ui/ring", {128, 128, [](PixelCanvas& c) { c.StrokeCircle({64, 64}, 57, 9, Paint::Solid(kWhite)); }, {}});
  cache.Define("ui/spotlight", {256, 256, [](PixelCanvas& c) {
                 // The whole sprite is filled first and the window then erased from it. In the
                 // other order the clear would fill the hole again. A radius of 124 leaves 4
                 // pixels of cover at the narrowest place.
                 c.Clear(kWhite);
                 c.FillCircle({128, 128}, 124, Paint::Erase());
               }, {}});
  cache.Define("ui/white", {8, 8, [](PixelCanvas& c) { c.Clear(kWhite); }, {}});
  cache.Define("ui/knob", {96, 96, DrawKnob, {}});
  cache.Define("ui/check", {96, 96, DrawCheck, {}});
  cache.Define("ui/toggle_off", {96, 96, [](PixelCanvas& c) { DrawToggle(c, false); }, {}});
  cache.Define("ui/toggle_on", {96, 96, [](PixelCanvas& c) { DrawToggle(c, true); }, {}});
  cache.Define("ui/sky", {8, 256, DrawSky, {}});
  cache.Define("ui/hills", {512, 256, DrawHills, {}});
  cache.Define("ui/glow", {128, 128, DrawGlow, {}});
  // A plain function pointer is enough because the icon routines take nothing but the canvas.
  struct Icon {
    const char* name;
    void (*draw)(PixelCanvas&);
  };
  const Icon icons[] = {{"icon/coin", DrawCoin},   {"icon/gem", DrawGem},     {"icon/fuel", DrawFuel},
                        {"icon/pause", DrawPause}, {"icon/settings", DrawGear}, {"icon/map", DrawMap},
                        {"icon/lock", DrawLock},   {"icon/crown", DrawCrown}, {"icon/flag", DrawFlag},
                        {"icon/close", DrawClose}, {"icon/play", DrawPlay},   {"icon/video", DrawVideo},
                        {"icon/engine", DrawEngine}, {"icon/spring", DrawSpring}, {"icon/tire", DrawTire},
                        {"icon/4wd", DrawFourWheelDrive}, {"icon/downforce", DrawDownForce}, {"icon/speed", DrawSpeed},
                        {"icon/stable", DrawStable}, {"icon/climb", DrawClimb}, {"icon/airspin", DrawAirSpin},
                        {"icon/minus", DrawMinus}, {"icon/plus", DrawPlus}};
  // Icons share one size and have no border, so a new one needs a routine drawn for 160 by 160 and
  // a row in the table.
  for (const Icon& i : icons) cache.Define(i.name, {160, 160, i.draw, {}});
}

}  // namespace vengine
