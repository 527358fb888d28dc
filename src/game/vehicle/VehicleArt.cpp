/*
 * Builds a vehicle's pictures from template data and the colours of its style. The Add functions
 * put a renderer on each body part and give it a cache key and a closure; nothing is painted until
 * the first draw finds the key missing and runs that closure. The closure sizes a canvas from the
 * part's bounds, and a Painter then maps vehicle units, y up, to pixels, y down. Portrait runs the
 * same paint functions on one shared canvas, so a change to a paint function shows both in the run
 * and in the portrait.
 */
#include "game/vehicle/VehicleArt.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "game/vehicle/VehicleRig.h"

// [SECTION] Renderer
// [SECTION] Palettes
// [SECTION] Painter (vehicle units → pixels)
// [SECTION] Chassis of each style
// [SECTION] Wheels, driver, pieces

namespace Velmora {

using vengine::Color;
using vengine::Hex;
using vengine::Paint;
using vengine::PixelCanvas;
using vengine::RectF;
using vengine::SpriteDefinition;
using vengine::Vector2;

// --- Renderer ----------------------------------------------------------------------------------

void VehicleSpriteRenderer::Draw(vengine::RenderContext& context) {
  // The definition is made on the first draw that finds the key missing, and later draws under
  // that key reuse it. Whatever makes two pictures differ therefore has to be part of the key.
  vengine::SpriteCache& cache = context.renderer.sprites();
  if (!cache.Has(sprite)) {
    // With neither a cached picture nor a way to make one, nothing is drawn this frame, and the
    // next draw tries again.
    if (!define) return;
    cache.Define(sprite, define());
  }
  // The radius is read again on each draw, so the picture follows a collider that changes size. A
  // radius of 0.4 gives 0.4 * 2 * 1.02 = 0.816 units across, slightly more than the collider.
  // Without a live collider the size stays as it was set.
  if (vengine::CircleCollider2D* circle = followRadius.get()) {
    const float d = circle->radius() * 2.0f * 1.02f;
    size = {d, d};
  }
  vengine::SpriteRenderer::Draw(context);
}

namespace {

// --- Palettes ----------------------------------------------------------------------------------

struct Palette {
  // The order of these fields is the order of the colours in the table below, which fills them by
  // position. Moving or inserting a field shifts the colours after it in each row.
  Color body, bodyDark, bodyLight, trim, glass, accent, rim, rimDark, helmet, visor, suit;
};

const std::map<std::string, Palette>& Palettes() {
  // Built once, on first use, and unchanged afterwards, so references into it stay valid until the
  // program ends. PaletteOf depends on this when it returns a reference.
  static const std::map<std::string, Palette> p = {
      {"Jeep", {Hex(0x5E9A34), Hex(0x3B6A1E), Hex(0x86C454), Hex(0x2A2D2F), Hex(0xBFE6F5, 0.75f), Hex(0xF2F2F2),
                Hex(0xC9CED3), Hex(0x7C858C), Hex(0xE53935), Hex(0x1E2A38), Hex(0x3F6FB5)}},
      {"Buggy", {Hex(0xF5841F), Hex(0xB85A0E), Hex(0xFFB15C), Hex(0x30343A), Hex(0xBFE6F5, 0.7f), Hex(0xFFFFFF),
                 Hex(0xF2C230), Hex(0xA3801A), Hex(0x1E88E5), Hex(0x16202B), Hex(0x424242)}},
      {"MonsterTruck", {Hex(0x6C3FC4), Hex(0x40237E), Hex(0x9B73E8), Hex(0x26262B), Hex(0xA8DDF0, 0.85f),
                        Hex(0xFFB300), Hex(0xD8DDE2), Hex(0x80888F), Hex(0x43A047), Hex(0x14202A), Hex(0x263238)}},
      {"Tractor", {Hex(0xD1352B), Hex(0x8E1F18), Hex(0xF0645A), Hex(0x2B2B2B), Hex(0xC6ECF7, 0.6f), Hex(0xF2F2F2),
                   Hex(0xF6C026), Hex(0xB38814), Hex(0xFDD835), Hex(0x1B2631), Hex(0x2E7D32)}},
      {"Truck", {Hex(0xF4C430), Hex(0xB88F12), Hex(0xFFE07A), Hex(0x2E3136), Hex(0xBFE6F5, 0.85f), Hex(0xE9ECEF),
                 Hex(0xC9CED3), Hex(0x6F777E), Hex(0xFF7043), Hex(0x1B2631), Hex(0x37474F)}},
      {"Rover", {Hex(0xDDE2E8), Hex(0x9AA4AE), Hex(0xFFFFFF), Hex(0x3A4148), Hex(0x9FD3F0, 0.8f), Hex(0xD9A521),
                 Hex(0xB0B8C0), Hex(0x5F6870), Hex(0xFFFFFF), Hex(0xC99A1C), Hex(0xECEFF1)}},
  };
  return p;
}

// An unknown style gets the Jeep colours, so the Jeep row must stay in the table: at() throws when
// its key is missing.
const Palette& PaletteOf(const std::string& style) {
  const auto& all = Palettes();
  auto it = all.find(style);
  return it != all.end() ? it->second : all.at("Jeep");
}

// --- Painter -----------------------------------------------------------------------------------

struct Painter {
  // A reference to the canvas of the running draw call, so a Painter must not be kept after that
  // call returns.
  PixelCanvas& c;
  float ppu;
  // minX and maxY name the vehicle point that lands on pixel (0, 0), the top left corner of the
  // canvas.
  float minX;
  float maxY;
  float rotation = 0.0f;  // degrees the style's art is turned by (a chassis that rests tilted)

  // Turns a point counter-clockwise about the vehicle's origin. At 9.7 degrees the point (1, 0)
  // becomes about (0.986, 0.168), so the front rises.
  Vector2 R(Vector2 w) const {
    if (rotation == 0.0f) return w;
    const float a = rotation * vengine::Mathf::Deg2Rad;
    return {w.x * std::cos(a) - w.y * std::sin(a), w.x * std::sin(a) + w.y * std::cos(a)};
  }
  // Turns first, then shifts and flips, because pixel rows count downwards. With minX -1.5, maxY 2
  // and 100 pixels per unit, the origin lands on pixel (150, 200).
  Vector2 P(Vector2 w) const {
    w = R(w);
    return {(w.x - minX) * ppu, (maxY - w.y) * ppu};
  }
  // The pixel row of height y, measured on the line x = 0. Gradients need just a row, so they run
  // straight down the canvas even when the art is turned.
  float Y(float y) const { return (maxY - R({0.0f, y}).y) * ppu; }
  Paint Grad(Color top, Color bottom, float yTop, float yBottom) const {
    return Paint::Vertical(top, bottom, Y(yTop), Y(yBottom));
  }
  void Poly(const std::vector<Vector2>& pts, const Paint& paint) const {
    std::vector<Vector2> px;
    for (Vector2 p : pts) px.push_back(P(p));
    c.FillPolygon(px, paint);
  }
  // The width is in vehicle units like the points, so strokes keep their proportion at any
  // resolution. Pass closed = false for a curve whose ends must not be joined.
  void Outline(const std::vector<Vector2>& pts, float width, Color col, bool closed = true) const {
    std::vector<Vector2> px;
    for (Vector2 p : pts) px.push_back(P(p));
    c.StrokePolyline(px, width * ppu, Paint::Solid(col), closed);
  }
  void Line(Vector2 a, Vector2 b, float width, Color col) const { c.FillLine(P(a), P(b), width * ppu, Paint::Solid(col)); }
  void Circle(Vector2 centre, float r, const Paint& paint) const { c.FillCircle(P(centre), r * ppu, paint); }
  void Ring(Vector2 centre, float r, float width, Color col) const {
    c.StrokeCircle(P(centre), r * ppu, width * ppu, Paint::Solid(col));
  }
  /// The same canvas with the origin moved to `offset` (a child part drawn into a whole picture).
  Painter At(Vector2 offset) const { return Painter{c, ppu, minX - offset.x, maxY - offset.y, 0.0f}; }
  // Expects x0 < x1 and y0 < y1, with y0 as the lower edge.
  void Rect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) const {
    // The rounded fill takes an upright rectangle and can't be turned, so turned art uses a
    // four-point polygon instead. Its corners are square and the radius has no effect there.
    if (rotation != 0.0f) {
      Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, paint);
      return;
    }
    // Height y1 is the upper edge in vehicle units, so (x0, y1) is the corner with the smallest
    // pixel row.
    const Vector2 tl = P({x0, y1});
    c.FillRoundedRect(RectF(tl.x, tl.y, (x1 - x0) * ppu, (y1 - y0) * ppu), radius * ppu, paint);
  }
};

// Starts inside out, so the first point added sets all four sides. At least one point has to be
// added before a canvas is sized from it.
struct Bounds {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  void Add(Vector2 p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
};

/// A canvas over `b` (vehicle units) with the sprite's pivot at the vehicle's origin.
SpriteDefinition Canvas(const Bounds& b, std::function<void(const Painter&)> draw, float rotation = 0.0f) {
  SpriteDefinition d;
  d.bakeable = false;  // drawn from a template, which a resource update can change
  const float ppu = VehicleArt::PixelsPerUnit;
  // Rounded up so that a partly covered last column or row is kept: 2.004 units at 100 pixels per
  // unit need 201 pixels.
  d.width = static_cast<int>(std::ceil((b.maxX - b.minX) * ppu));
  d.height = static_cast<int>(std::ceil((b.maxY - b.minY) * ppu));
  d.pixelsPerUnit = ppu;
  // The pivot is a fraction of the picture measured from its top left corner, at the spot where
  // Painter::P puts the origin. Bounds from x = -1 to 3 give a pivot x of 0.25. Dividing by the
  // rounded size, not the exact one, keeps it on that spot.
  d.pivot = {(0.0f - b.minX) * ppu / static_cast<float>(d.width), (b.maxY - 0.0f) * ppu / static_cast<float>(d.height)};
  const float minX = b.minX, maxY = b.maxY;
  // The closure holds its own copies of the numbers because it runs after this function has
  // returned. The Painter is made inside it, since the canvas exists only then.
  d.draw = [draw, ppu, minX, maxY, rotation](PixelCanvas& c) { draw(Painter{c, ppu, minX, maxY, rotation}); };
  return d;
}

// Ten corners, 36 degrees apart, starting straight up. Even ones lie on the outer radius and odd
// ones on the inner, which gives five points.
std::vector<Vector2> Star(Vector2 centre, float outer, float inner) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = 1.5707964f + static_cast<float>(i) * 3.1415927f / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
  }
  return pts;
}

// --- Chassis of each style ---------------------------------------------------------------------

constexpr float TractorTilt = 9.7f;

// Holds references, so it is built inside the draw closure and used only while the data it points
// to is alive.
struct Chassis {
  const Palette& pal;
  const std::vector<std::vector<Vector2>>& shape;
  const std::vector<Vector2>& wheels;
  float top = 0.0f;     // highest point of the body outline
  float bottom = 0.0f;  // lowest
};

void FillBody(const Painter& p, const Chassis& ch) {
  for (const auto& piece : ch.shape) {
    // The light colour fades to the body colour over the upper 60% of the body. With top 0.5 and
    // bottom -0.5 the fade ends at -0.1.
    p.Poly(piece, p.Grad(ch.pal.bodyLight, ch.pal.body, ch.top, ch.top - (ch.top - ch.bottom) * 0.6f));
  }
  // Outlines get a pass of their own after all the fills; otherwise a later piece would paint over
  // the outline of an earlier one it overlaps.
  for (const auto& piece : ch.shape) p.Outline(piece, 0.035f, ch.pal.bodyDark);
}

void Arches(const Painter& p, const Chassis& ch, float radius) {
  // Upper half only: the arch never shows below the wheel when the suspension drops.
  for (Vector2 w : ch.wheels) {
    // Thirteen points from the right side over the top to the left, with the centre lifted 0.05
    // above the hub. The fill closes the shape along its flat lower edge.
    std::vector<Vector2> half;
    for (int i = 0; i <= 12; ++i) {
      const float a = 3.1415927f * static_cast<float>(i) / 12.0f;
      half.push_back({w.x + std::cos(a) * radius, w.y + 0.05f + std::sin(a) * radius});
    }
    p.Poly(half, Paint::Solid(Color::Lerp(ch.pal.trim, ch.pal.bodyDark, 0.3f)));
  }
}

void Skirt(const Painter& p, const Chassis& ch, float x0, float x1, float y0, float y1) {
  p.Rect(x0, y0, x1, y1, 0.04f, Paint::Solid(ch.pal.bodyDark));
}

// `at` lies on the underside of the cushion near its front edge. The cushion reaches 0.2 back from
// there and the backrest rises 0.5. Callers draw the seat before the body, which hides the part
// that overlaps it.
void Seat(const Painter& p, Vector2 at, Color col) {
  p.Rect(at.x - 0.2f, at.y, at.x + 0.04f, at.y + 0.12f, 0.04f, Paint::Solid(col));
  p.Rect(at.x - 0.22f, at.y, at.x - 0.1f, at.y + 0.5f, 0.05f, Paint::Solid(col));
}

// Later strokes cover earlier ones, so the order here is depth. Roll bar, seat, windscreen and
// arches come before FillBody, which hides their lower ends; door, star and lights come after it.
// The coordinates are fixed and assume a body outline of this style's size.
void DrawJeep(const Painter& p, const Chassis& ch) {
  const Palette& c = ch.pal;
  // Roll bar behind the driver, then the seat.
  p.Line({-0.72f, 0.28f}, {-0.62f, 1.02f}, 0.09f, c.trim);
  p.Line({-0.62f, 1.02f}, {-0.3f, 1.02f}, 0.09f, c.trim);
  p.Line({-0.3f, 1.02f}, {-0.26f, 0.3f}, 0.07f, c.trim);
  Seat(p, {-0.22f, 0.3f}, Hex(0x5D4037));
  // Windscreen: frame and glass.
  p.Poly({{0.36f, 0.3f}, {0.18f, 0.86f}, {0.26f, 0.88f}, {0.48f, 0.3f}}, Paint::Solid(c.glass));
  p.Line({0.36f, 0.3f}, {0.18f, 0.88f}, 0.05f, c.trim);
  p.Line({0.48f, 0.3f}, {0.28f, 0.88f}, 0.04f, c.trim);
  p.Line({0.16f, 0.9f}, {0.3f, 0.9f}, 0.05f, c.trim);
  Arches(p, ch, 0.6f);
  FillBody(p, ch);
  Skirt(p, ch, -1.22f, 1.3f, -0.3f, -0.14f);
  // Door, hood line, star, lights, grille.
  p.Outline({{-0.45f, 0.22f}, {0.3f, 0.22f}, {0.3f, -0.1f}, {-0.45f, -0.1f}}, 0.02f, c.bodyDark);
  p.Poly(Star({-0.07f, 0.06f}, 0.13f, 0.055f), Paint::Solid(c.accent));
  p.Line({0.45f, 0.24f}, {1.2f, 0.2f}, 0.02f, c.bodyDark);
  p.Rect(1.2f, -0.05f, 1.36f, 0.1f, 0.02f, Paint::Solid(c.trim));
  p.Circle({1.27f, 0.14f}, 0.07f, Paint::Solid(Hex(0xFFF59D)));
  p.Ring({1.27f, 0.14f}, 0.07f, 0.02f, c.trim);
  p.Rect(-1.27f, 0.02f, -1.2f, 0.16f, 0.02f, Paint::Solid(Hex(0xE53935)));
}

// Seat and engine go behind the body, but the tube cage is drawn after FillBody and so passes in
// front of it.
void DrawBuggy(const Painter& p, const Chassis& ch) {
  const Palette& c = ch.pal;
  Seat(p, {-0.2f, 0.12f}, Hex(0x212121));
  // Engine block at the back with its exhaust.
  p.Rect(-1.15f, 0.1f, -0.62f, 0.45f, 0.05f, p.Grad(Hex(0x9E9E9E), Hex(0x616161), 0.45f, 0.1f));
  // Four upright bars at x = -1.1, -0.98, -0.86 and -0.74, all inside the engine block.
  for (int i = 0; i < 4; ++i) p.Line({-1.1f + 0.12f * static_cast<float>(i), 0.42f}, {-1.1f + 0.12f * static_cast<float>(i), 0.18f}, 0.03f, Hex(0x424242));
  p.Line({-0.9f, 0.45f}, {-1.05f, 0.75f}, 0.06f, Hex(0x757575));
  p.Circle({-1.05f, 0.76f}, 0.05f, Paint::Solid(Hex(0x424242)));
  Arches(p, ch, 0.52f);
  FillBody(p, ch);
  // Tube cage around the driver.
  const Color tube = Hex(0x263238);
  p.Line({-0.62f, 0.2f}, {-0.45f, 0.98f}, 0.06f, tube);
  p.Line({-0.45f, 0.98f}, {0.05f, 0.98f}, 0.06f, tube);
  p.Line({0.05f, 0.98f}, {0.55f, 0.22f}, 0.06f, tube);
  p.Line({-0.45f, 0.98f}, {-0.05f, 0.2f}, 0.04f, tube);
  p.Line({0.7f, 0.15f}, {1.2f, -0.05f}, 0.05f, tube);
  // Race number.
  p.Circle({0.35f, 0.0f}, 0.13f, Paint::Solid(c.accent));
  p.Rect(0.31f, -0.08f, 0.39f, 0.08f, 0.01f, Paint::Solid(Hex(0x212121)));
  p.Circle({1.12f, 0.08f}, 0.05f, Paint::Solid(Hex(0xFFF59D)));
}

void DrawMonsterTruck(const Painter& p, const Chassis& ch) {
  const Palette& c = ch.pal;
  // Struts from the body down to the axles.
  for (Vector2 w : ch.wheels) {
    // The two slanted struts and the upright one meet at the hub. They start slightly above the
    // body's lowest point and are drawn before FillBody, so the body covers their upper ends and
    // no gap shows.
    p.Line({w.x - 0.25f, ch.bottom + 0.05f}, w, 0.09f, Hex(0x90A4AE));
    p.Line({w.x + 0.25f, ch.bottom + 0.05f}, w, 0.09f, Hex(0x90A4AE));
    p.Line({w.x, ch.bottom + 0.02f}, {w.x, w.y}, 0.14f, Hex(0x37474F));
  }
  Seat(p, {-0.18f, 0.28f}, Hex(0x212121));
  FillBody(p, ch);
  // Cabin window, flames, bumper and lights.
  p.Poly({{0.36f, 0.6f}, {0.5f, 0.6f}, {0.4f, 1.02f}, {0.3f, 1.02f}}, Paint::Solid(c.glass));
  p.Line({0.36f, 0.6f}, {0.3f, 1.04f}, 0.05f, c.trim);
  p.Line({0.5f, 0.6f}, {0.4f, 1.04f}, 0.04f, c.trim);
  p.Rect(-0.45f, 0.36f, 0.3f, 0.56f, 0.03f, Paint::Solid(c.bodyDark));
  p.Poly({{-1.2f, -0.12f}, {-0.2f, -0.12f}, {0.05f, 0.02f}, {-0.1f, 0.02f}, {0.2f, 0.14f}, {-0.25f, 0.12f},
          {-0.05f, 0.24f}, {-0.6f, 0.2f}, {-1.2f, 0.18f}},
         p.Grad(Hex(0xFFEB3B), Hex(0xFF5722), 0.24f, -0.12f));
  p.Rect(1.25f, -0.32f, 1.42f, 0.0f, 0.04f, Paint::Solid(c.trim));
  p.Circle({1.3f, 0.16f}, 0.07f, Paint::Solid(Hex(0xFFF59D)));
}

// Everything here is drawn as if the tractor stood level; the Painter's rotation turns it by
// TractorTilt. Coordinates taken from the tilted body outline would be turned twice.
void DrawTractor(const Painter& p, const Chassis& ch) {
  const Palette& c = ch.pal;
  Seat(p, {-0.3f, 0.3f}, Hex(0x212121));
  // Cabin frame with big glass.
  p.Poly({{-0.85f, 0.3f}, {0.25f, 0.3f}, {0.18f, 1.15f}, {-0.78f, 1.15f}}, Paint::Solid(c.glass));
  p.Rect(-0.92f, 1.12f, 0.32f, 1.24f, 0.05f, Paint::Solid(c.body));
  p.Line({-0.85f, 0.3f}, {-0.78f, 1.14f}, 0.07f, c.trim);
  p.Line({0.25f, 0.3f}, {0.18f, 1.14f}, 0.07f, c.trim);
  p.Circle({-0.05f, 1.28f}, 0.05f, Paint::Solid(Hex(0xFFA000)));
  // Exhaust on the hood.
  p.Line({0.72f, 0.35f}, {0.72f, 0.95f}, 0.08f, Hex(0x424242));
  p.Rect(0.66f, 0.93f, 0.8f, 0.99f, 0.01f, Paint::Solid(Hex(0x212121)));
  Arches(p, ch, 0.0f);
  FillBody(p, ch);
  // Grille and lights, mudguard over the big wheel.
  for (int i = 0; i < 4; ++i) {
    // Four grille bars at heights -0.12, -0.02, 0.08 and 0.18.
    const float y = -0.12f + 0.1f * static_cast<float>(i);
    p.Line({1.12f, y}, {1.3f, y}, 0.03f, c.bodyDark);
  }
  p.Circle({1.25f, 0.3f}, 0.06f, Paint::Solid(Hex(0xFFF59D)));
  // The mudguard goes to the first wheel in the list, so the order of the wheels decides where it
  // sits. The list is empty when the body's owner or its rig can't be found, and then the guard is
  // left out.
  if (!ch.wheels.empty()) {
    const Vector2 w = ch.wheels[0];
    std::vector<Vector2> guard;
    for (int i = 0; i <= 8; ++i) {
      // Nine points from 0.35 to 2.8 radians, roughly 20 to 160 degrees, so the arc spans the top
      // of the wheel and leaves its sides open.
      const float a = 0.35f + 2.45f * static_cast<float>(i) / 8.0f;
      guard.push_back({w.x + std::cos(a) * 0.82f, w.y + std::sin(a) * 0.82f});
    }
    // Left open, since closing it would draw a straight bar across the wheel.
    p.Outline(guard, 0.09f, c.bodyDark, false);
  }
  p.Rect(-0.4f, -0.05f, 0.1f, 0.12f, 0.03f, Paint::Solid(c.accent));
}

void DrawTruck(const Painter& p, const Chassis& ch) {
  const Palette& c = ch.pal;
  Seat(p, {0.55f, 0.22f}, Hex(0x212121));
  FillBody(p, ch);
  // Cargo box (the first piece) gets ribs; the cab gets its window.
  for (int i = 0; i < 6; ++i) {
    // Six ribs from x = -1.45 to -0.1, which keeps them inside the box drawn next.
    const float x = -1.45f + 0.27f * static_cast<float>(i);
    p.Line({x, 0.95f}, {x, 0.05f}, 0.025f, Color::Lerp(c.accent, c.trim, 0.35f));
  }
  // Painted over the ribs at 55% opacity, so they show through faintly. With an opaque fill they
  // would vanish.
  p.Rect(-1.6f, 0.05f, 0.05f, 1.05f, 0.03f, Paint::Solid(WithAlpha(c.accent, 0.55f)));
  p.Outline({{-1.6f, 0.05f}, {0.05f, 0.05f}, {0.05f, 1.05f}, {-1.6f, 1.05f}}, 0.03f, c.trim);
  p.Poly({{0.52f, 0.35f}, {1.05f, 0.35f}, {1.12f, 0.78f}, {0.52f, 0.8f}}, Paint::Solid(c.glass));
  Skirt(p, ch, -1.62f, 1.55f, -0.32f, -0.16f);
  p.Rect(1.48f, -0.22f, 1.62f, 0.06f, 0.03f, Paint::Solid(Hex(0x9E9E9E)));
  p.Circle({1.5f, 0.18f}, 0.07f, Paint::Solid(Hex(0xFFF59D)));
  p.Rect(-1.66f, 0.05f, -1.6f, 0.22f, 0.01f, Paint::Solid(Hex(0xE53935)));
}

void DrawRover(const Painter& p, const Chassis& ch) {
  const Palette& c = ch.pal;
  // Mast with dish, solar panel at the back.
  p.Line({0.85f, 0.25f}, {0.95f, 1.05f}, 0.04f, Hex(0x78909C));
  p.Poly({{0.72f, 1.15f}, {1.2f, 0.98f}, {1.12f, 1.3f}}, Paint::Solid(Hex(0xECEFF1)));
  p.Outline({{0.72f, 1.15f}, {1.2f, 0.98f}, {1.12f, 1.3f}}, 0.02f, Hex(0x78909C));
  p.Line({-0.95f, 0.25f}, {-0.95f, 0.6f}, 0.05f, Hex(0x78909C));
  Seat(p, {-0.12f, 0.22f}, Hex(0x546E7A));
  FillBody(p, ch);
  // Gold foil box and struts to every wheel.
  p.Rect(-0.95f, -0.1f, -0.35f, 0.18f, 0.02f, p.Grad(Hex(0xF5D36B), c.accent, 0.18f, -0.1f));
  for (int i = 0; i < 3; ++i) p.Line({-0.9f + 0.2f * static_cast<float>(i), 0.15f}, {-0.85f + 0.2f * static_cast<float>(i), -0.08f}, 0.015f, Hex(0xA67C00));
  // Drawn after FillBody, so these struts stand in front of the body, unlike those of the monster
  // truck. Each starts 0.05 above the lowest body point and ends at a hub.
  for (Vector2 w : ch.wheels) p.Line({w.x, ch.bottom + 0.05f}, w, 0.07f, Hex(0x78909C));
  p.Circle({1.3f, 0.08f}, 0.06f, Paint::Solid(Hex(0x80DEEA)));
}


/// The chassis picture: bounds in vehicle units, the tilt its details are turned by, the painter.
struct ChassisArt {
  Bounds bounds;
  float tilt = 0.0f;
  std::function<void(const Painter&)> draw;
};

// Measures the canvas from the outline as authored, then makes level copies of outline and wheels
// for the painter to turn back. Both steps use the same tilt, so the body lands exactly where the
// template put it.
ChassisArt MakeChassis(const std::string& style, const std::vector<std::vector<Vector2>>& shape,
                       const std::vector<Vector2>& wheels) {
  Bounds b;
  for (const auto& piece : shape) {
    for (Vector2 v : piece) b.Add(v);
  }
  // Margins for what sticks out of the outline: 0.25 at the sides and below, 1.1 above for roll
  // bars, cabins and masts. Each call moves only the sides its corner lies on, so the second one
  // still reads the original right and top edges.
  b.Add({b.minX - 0.25f, b.minY - 0.25f});
  b.Add({b.maxX + 0.25f, b.maxY + 1.1f});
  // Lets the canvas reach below each hub, so struts that run down to the wheels aren't cut off.
  for (Vector2 w : wheels) b.Add({w.x, w.y - 0.9f});
  const float tilt = style == "Tractor" ? TractorTilt : 0.0f;
  // The chassis outline is authored in the tilted frame; the details are drawn level and turned.
  std::vector<std::vector<Vector2>> level = shape;
  std::vector<Vector2> levelWheels = wheels;
  // The opposite of the Painter's turn. For the tractor (1, 0) becomes about (0.986, -0.168), and
  // Painter::R brings it back to (1, 0).
  const float a = -tilt * vengine::Mathf::Deg2Rad;
  const auto unturn = [a](Vector2 v) { return Vector2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; };
  for (auto& piece : level) {
    for (Vector2& v : piece) v = unturn(v);
  }
  for (Vector2& v : levelWheels) v = unturn(v);
  // Measured on the level copies because the draw functions work in that frame; the tilted outline
  // has a different top and bottom.
  float levelTop = -1e9f, levelBottom = 1e9f;
  for (const auto& piece : level) {
    for (Vector2 v : piece) {
      levelTop = std::max(levelTop, v.y);
      levelBottom = std::min(levelBottom, v.y);
    }
  }
  // The closure owns copies of the level data, and the Chassis made in it refers to those copies.
  // It can therefore run long after the caller's vectors are gone.
  return {b, tilt, [style, level, levelWheels, levelTop, levelBottom](const Painter& p) {
            Chassis ch{PaletteOf(style), level, levelWheels, levelTop, levelBottom};
            // A style without a branch is drawn as a Jeep, in line with the fallback in PaletteOf.
            if (style == "Buggy") DrawBuggy(p, ch);
            else if (style == "MonsterTruck") DrawMonsterTruck(p, ch);
            else if (style == "Tractor") DrawTractor(p, ch);
            else if (style == "Truck") DrawTruck(p, ch);
            else if (style == "Rover") DrawRover(p, ch);
            else DrawJeep(p, ch);
          }};
}

// --- Wheels, driver, pieces --------------------------------------------------------------------

/// A wheel of the style centred at `o` (pixels), `k` pixels per pixel of the 160 px wheel sprite.
void PaintWheel(PixelCanvas& c, Vector2 o, float k, const std::string& style) {
  const Palette& pal = PaletteOf(style);
  const bool rover = style == "Rover";
  const Color tyre = rover ? Hex(0x8D9399) : Hex(0x232323);
  // The sizes below are pixels of a 160 px picture times k. A tyre radius of 79 around a centre at
  // 80 leaves one pixel free at the border.
  c.FillCircle(o, 79 * k, Paint::Solid(tyre));
  // Tread blocks around the edge.
  for (int i = 0; i < 16; ++i) {
    // Sixteen blocks, 22.5 degrees apart, each a short line from radius 70 out to the tyre's edge.
    const float a = static_cast<float>(i) * 6.2831853f / 16.0f;
    const Vector2 d0{o.x + std::cos(a) * 70 * k, o.y + std::sin(a) * 70 * k};
    const Vector2 d1{o.x + std::cos(a) * 79 * k, o.y + std::sin(a) * 79 * k};
    c.FillLine(d0, d1, (rover ? 6.0f : 11.0f) * k, Paint::Solid(rover ? Hex(0x5F666C) : Hex(0x3A3A3A)));
  }
  c.StrokeCircle(o, 62 * k, 5 * k, Paint::Solid(rover ? Hex(0x6D747A) : Hex(0x383838)));
  // These are pixel rows, not vehicle heights, so the smaller value is the upper end and the light
  // colour sits on top.
  c.FillCircle(o, 46 * k, Paint::Vertical(Color::Lerp(pal.rim, Color::White(), 0.35f), pal.rimDark, o.y - 46 * k, o.y + 46 * k));
  c.StrokeCircle(o, 46 * k, 5 * k, Paint::Solid(pal.rimDark));
  // Five spokes, 72 degrees apart. The hub cap is drawn after them to cover the point where they
  // meet.
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 5.0f;
    c.FillLine(o, {o.x + std::cos(a) * 40 * k, o.y + std::sin(a) * 40 * k}, 9 * k, Paint::Solid(pal.rimDark));
  }
  c.FillCircle(o, 14 * k, Paint::Solid(Color::Lerp(pal.rim, Color::White(), 0.5f)));
  c.StrokeCircle(o, 14 * k, 3 * k, Paint::Solid(pal.rimDark));
}

// Reaches further to the front than to the back because the arm and the steering wheel stick out
// there, to about 1.32 times w. Anything added to PaintDriverBody has to fit in here or it is cut
// off.
Bounds DriverBodyBounds(float w, float h) {
  Bounds b;
  b.Add({-w * 0.75f, -h * 0.6f});
  b.Add({w * 1.9f, h * 0.62f});
  return b;
}

// Every measure is a share of w or h around the torso's centre, so the figure scales with the
// template's size.
void PaintDriverBody(const Painter& p, const std::string& style, float w, float h) {
  const Palette& pal = PaletteOf(style);
  p.Rect(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f, w * 0.35f, p.Grad(Color::Lerp(pal.suit, Color::White(), 0.2f), pal.suit, h * 0.5f, -h * 0.5f));
  // Arm to the steering wheel, and the wheel itself.
  p.Line({w * 0.1f, h * 0.3f}, {w * 0.85f, h * 0.02f}, w * 0.3f, Color::Lerp(pal.suit, Color::Black(), 0.2f));
  p.Circle({w * 0.9f, 0.0f}, w * 0.14f, Paint::Solid(Hex(0xF1C27D)));
  p.Line({w * 1.05f, h * 0.25f}, {w * 1.25f, -h * 0.3f}, w * 0.14f, Hex(0x212121));
  // Seat belt.
  p.Line({-w * 0.3f, h * 0.42f}, {w * 0.35f, -h * 0.3f}, w * 0.12f, Hex(0x212121));
}

// The helmet with its ring reaches 1.17 times rr and the neck 1.22 times rr downwards, so both
// fit.
Bounds HeadBounds(float rr) {
  Bounds b;
  b.Add({-rr * 1.25f, -rr * 1.25f});
  b.Add({rr * 1.3f, rr * 1.25f});
  return b;
}

void PaintHead(const Painter& p, const std::string& style, float rr) {
  const Palette& pal = PaletteOf(style);
  // The neck comes first so that the helmet covers its upper end.
  p.Rect(-rr * 0.3f, -rr * 1.22f, rr * 0.35f, -rr * 0.6f, rr * 0.1f, Paint::Solid(Hex(0xF1C27D)));  // neck
  p.Circle({0, 0}, rr * 1.12f, p.Grad(Color::Lerp(pal.helmet, Color::White(), 0.35f), Color::Lerp(pal.helmet, Color::Black(), 0.2f), rr, -rr));
  p.Ring({0, 0}, rr * 1.12f, rr * 0.1f, Color::Lerp(pal.helmet, Color::Black(), 0.45f));
  // Stripe over the top and the visor at the front.
  p.Line({-rr * 0.75f, rr * 0.65f}, {rr * 0.35f, rr * 0.98f}, rr * 0.22f, Color::White());
  p.Poly({{rr * 0.1f, rr * 0.35f}, {rr * 1.05f, rr * 0.28f}, {rr * 1.12f, -rr * 0.2f}, {rr * 0.9f, -rr * 0.45f}, {rr * 0.15f, -rr * 0.3f}},
         Paint::Vertical(Color::Lerp(pal.visor, Color::White(), 0.25f), pal.visor, 0, 0));
  p.Line({rr * 0.3f, rr * 0.22f}, {rr * 0.75f, rr * 0.18f}, rr * 0.08f, WithAlpha(Color::White(), 0.7f));
  p.Circle({-rr * 0.45f, rr * 0.4f}, rr * 0.14f, Paint::Solid(WithAlpha(Color::White(), 0.55f)));
}

// The extra 5% on each side holds strokes centred on the edge: the crate's 0.08 w outline reaches
// 0.04 w past its left and right sides.
Bounds PieceBounds(float w, float h) {
  Bounds b;
  b.Add({-w * 0.55f, -h * 0.55f});
  b.Add({w * 0.55f, h * 0.55f});
  return b;
}

void PaintPiece(const Painter& p, const std::string& style, const std::string& art, float w, float h) {
  const Palette& pal = PaletteOf(style);
  if (art == "spare") {
    // A spare wheel is round, so only the width counts; the height affects the canvas but not the
    // drawing.
    const float rr = w * 0.5f;
    p.Circle({0, 0}, rr, Paint::Solid(Hex(0x232323)));
    p.Ring({0, 0}, rr * 0.78f, rr * 0.08f, Hex(0x3A3A3A));
    p.Circle({0, 0}, rr * 0.5f, Paint::Solid(pal.rim));
    p.Circle({0, 0}, rr * 0.18f, Paint::Solid(pal.rimDark));
  } else if (art == "jerrycan") {
    // The can stops at 0.42 h instead of 0.5 h to leave room for the cap on top.
    p.Rect(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.42f, w * 0.1f, p.Grad(Hex(0xEF5350), Hex(0xB71C1C), h * 0.5f, -h * 0.5f));
    p.Line({-w * 0.35f, -h * 0.35f}, {w * 0.35f, h * 0.25f}, w * 0.08f, Hex(0x8E1B1B));
    p.Line({-w * 0.35f, h * 0.25f}, {w * 0.35f, -h * 0.35f}, w * 0.08f, Hex(0x8E1B1B));
    p.Rect(w * 0.1f, h * 0.38f, w * 0.35f, h * 0.5f, 0.01f, Paint::Solid(Hex(0x424242)));
  } else if (art == "crate") {
    p.Rect(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f, 0.02f, Paint::Solid(Hex(0xB7844A)));
    p.Line({-w * 0.45f, -h * 0.45f}, {w * 0.45f, h * 0.45f}, w * 0.1f, Hex(0x8D5F2C));
    p.Outline({{-w * 0.5f, -h * 0.5f}, {w * 0.5f, -h * 0.5f}, {w * 0.5f, h * 0.5f}, {-w * 0.5f, h * 0.5f}}, w * 0.08f, Hex(0x6D4520));
  } else if (art == "solar") {
    p.Rect(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f, 0.01f, Paint::Solid(Hex(0x1A3A6E)));
    // Five lines split the panel into six equal cells. A width of 0.6 puts them at -0.2, -0.1, 0,
    // 0.1 and 0.2.
    for (int i = 1; i < 6; ++i) {
      const float x = -w * 0.5f + w * static_cast<float>(i) / 6.0f;
      p.Line({x, -h * 0.5f}, {x, h * 0.5f}, 0.012f, Hex(0x90CAF9));
    }
    p.Outline({{-w * 0.5f, -h * 0.5f}, {w * 0.5f, -h * 0.5f}, {w * 0.5f, h * 0.5f}, {-w * 0.5f, h * 0.5f}}, 0.02f, Hex(0xB0BEC5));
  } else if (art == "light") {
    p.Rect(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f, h * 0.3f, Paint::Solid(pal.trim));
    for (int i = 0; i < 3; ++i) p.Circle({-w * 0.3f + w * 0.3f * static_cast<float>(i), 0}, h * 0.32f, Paint::Solid(Hex(0xFFF59D)));
  } else {
    // Any other art name gives a plain box in the body colours. The corner radius follows the
    // shorter side, so a thin piece doesn't get corners larger than itself.
    p.Rect(-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f, std::min(w, h) * 0.2f, p.Grad(pal.bodyLight, pal.bodyDark, h * 0.5f, -h * 0.5f));
    p.Outline({{-w * 0.5f, -h * 0.5f}, {w * 0.5f, -h * 0.5f}, {w * 0.5f, h * 0.5f}, {-w * 0.5f, h * 0.5f}}, 0.02f, pal.trim);
  }
}

}  // namespace

namespace VehicleArt {

// A style counts as known when it has a palette row. A new style also needs its branch in
// MakeChassis, or it gets the Jeep's details in its own colours.
bool IsKnownStyle(const std::string& style) { return Palettes().contains(style); }

void AddBodyArt(vengine::SceneObject& root, const std::string& style, const std::vector<std::vector<Vector2>>& shape) {
  auto* r = root.AddComponent<VehicleSpriteRenderer>();
  r->SetSortingLayer(vengine::SortingLayer::Vehicle);
  // The parts stack by this number within the layer: body 0, pieces 1, driver 2, head 3, wheels 5.
  // Portrait repeats that order by hand, so change both together.
  r->SetOrderInLayer(0);
  // The key holds only the style, so bodies of one style share the picture made from the first one
  // drawn.
  r->sprite = "vehicle/" + style + "/body";
  vengine::Ref<vengine::SceneObject> owner(&root);
  r->define = [style, shape, owner]() {
    // The wheels are looked up when the picture is made, not when the art is added, so wheels the
    // rig receives before the first draw are included.
    std::vector<Vector2> wheels;
    if (vengine::SceneObject* o = owner.get()) {
      if (VehicleRig* rig = o->GetComponent<VehicleRig>()) {
        for (const auto& w : rig->wheels) {
          // Anchors are in scaled units while the outline is unscaled: an anchor at 1.6 with a
          // scale of 2 becomes 0.8. The lower limit of 0.001 prevents a division by zero.
          if (w) wheels.push_back(w->anchor() / std::max(0.001f, rig->appliedScale));
        }
      }
    }
    const ChassisArt art = MakeChassis(style, shape, wheels);
    return Canvas(art.bounds, art.draw, art.tilt);
  };
}

void AddWheelArt(vengine::SceneObject& wheel, const std::string& style) {
  auto* r = wheel.AddComponent<VehicleSpriteRenderer>();
  r->SetSortingLayer(vengine::SortingLayer::Vehicle);
  r->SetOrderInLayer(5);
  r->sprite = "vehicle/" + style + "/wheel";
  // Looked up once, here, so the collider has to be on the wheel before this call for the picture
  // to follow its radius.
  r->followRadius = wheel.GetComponent<vengine::CircleCollider2D>();
  r->define = [style]() {
    SpriteDefinition d;
    d.bakeable = false;
    // A fixed resolution for wheels of any radius; the renderer stretches the picture to the
    // collider's size.
    d.width = d.height = 160;
    d.draw = [style](PixelCanvas& c) { PaintWheel(c, {80, 80}, 1.0f, style); };
    return d;
  };
}

void AddDriverBodyArt(vengine::SceneObject& torso, const std::string& style, Vector2 size) {
  auto* r = torso.AddComponent<VehicleSpriteRenderer>();
  r->SetSortingLayer(vengine::SortingLayer::Vehicle);
  r->SetOrderInLayer(2);
  r->sprite = "vehicle/" + style + "/driver";
  const float w = size.x, h = size.y;
  r->define = [style, w, h]() {
    return Canvas(DriverBodyBounds(w, h), [style, w, h](const Painter& p) { PaintDriverBody(p, style, w, h); });
  };
}

void AddHeadArt(vengine::SceneObject& head, const std::string& style, float radius) {
  auto* r = head.AddComponent<VehicleSpriteRenderer>();
  r->SetSortingLayer(vengine::SortingLayer::Vehicle);
  r->SetOrderInLayer(3);
  r->sprite = "vehicle/" + style + "/head";
  const float rr = radius;
  r->define = [style, rr]() { return Canvas(HeadBounds(rr), [style, rr](const Painter& p) { PaintHead(p, style, rr); }); };
}

void AddPieceArt(vengine::SceneObject& piece, const std::string& style, const std::string& art, Vector2 size) {
  auto* r = piece.AddComponent<VehicleSpriteRenderer>();
  r->SetSortingLayer(vengine::SortingLayer::Vehicle);
  r->SetOrderInLayer(1);
  // Piece size is part of the key, in whole thousandths of a unit, because pieces of one art can
  // differ in size. A crate of 0.5 by 0.25 ends in "crate/500x250".
  r->sprite = "vehicle/" + style + "/piece/" + art + "/" + std::to_string(static_cast<int>(size.x * 1000)) + "x" +
              std::to_string(static_cast<int>(size.y * 1000));
  const float w = size.x, h = size.y;
  r->define = [style, art, w, h]() {
    return Canvas(PieceBounds(w, h), [style, art, w, h](const Painter& p) { PaintPiece(p, style, art, w, h); });
  };
}

// Paints the whole vehicle into one picture from the template alone, without a scene object or a
// rig. Wheel positions are used as they stand, with no scale to remove.
SpriteDefinition Portrait(const VehicleLook& look, float pixelsPerUnit) {
  std::vector<Vector2> wheels;
  for (const auto& w : look.wheels) wheels.push_back(w.position);
  const ChassisArt chassis = MakeChassis(look.art, look.body, wheels);
  // The whole vehicle as it stands in the run: everything the parts' pictures cover.
  Bounds b;
  // The 1.05 leaves a little room around the painted tyre, which is drawn at just under 1.02 times
  // the radius.
  for (const auto& w : look.wheels) {
    b.Add({w.position.x - w.radius * 1.05f, w.position.y - w.radius * 1.05f});
    b.Add({w.position.x + w.radius * 1.05f, w.position.y + w.radius * 1.05f});
  }
  for (const auto& piece : look.body) {
    for (Vector2 v : piece) b.Add(v);
  }
  // Part bounds are relative to the part's own centre, so they are moved to its place on the
  // vehicle before being merged.
  const auto addAt = [&b](const Bounds& part, Vector2 at) {
    b.Add({part.minX + at.x, part.minY + at.y});
    b.Add({part.maxX + at.x, part.maxY + at.y});
  };
  if (look.hasDriverBody) addAt(DriverBodyBounds(look.driverSize.x, look.driverSize.y), look.driverPosition);
  addAt(HeadBounds(look.headRadius), look.headPosition);
  for (const auto& piece : look.pieces) addAt(PieceBounds(piece.size.x, piece.size.y), piece.position);
  // Room for the chassis' details above the outline (roll bars, cages, masts).
  b.Add({b.minX - 0.1f, b.minY - 0.05f});
  // The chassis bounds already include 1.1 above the outline, and 0.9 of that is kept. A body top
  // at 0.4 gives 1.5 - 0.2 = 1.3, unless the head or another part reaches higher.
  b.Add({b.maxX + 0.1f, std::max(b.maxY, chassis.bounds.maxY - 0.2f)});

  SpriteDefinition d;
  d.bakeable = false;  // the template can change with a resource update
  d.width = static_cast<int>(std::ceil((b.maxX - b.minX) * pixelsPerUnit));
  d.height = static_cast<int>(std::ceil((b.maxY - b.minY) * pixelsPerUnit));
  d.pixelsPerUnit = pixelsPerUnit;
  // The pivot is the middle of the picture here, not the vehicle's origin as in Canvas, so the
  // portrait is placed by its centre.
  d.pivot = {0.5f, 0.5f};
  const float minX = b.minX, maxY = b.maxY, tilt = chassis.tilt;
  const auto draw = chassis.draw;
  // Copies the whole look, because the picture may be painted after the caller's template has
  // gone.
  d.draw = [look, draw, pixelsPerUnit, minX, maxY, tilt](PixelCanvas& c) {
    // This painter has no turn and serves the parts; only the chassis gets the tilted one, since
    // the other positions are already those of the standing vehicle.
    const Painter p{c, pixelsPerUnit, minX, maxY, 0.0f};
    // In the run's drawing order: chassis, loose pieces, driver, head, wheels.
    draw(Painter{c, pixelsPerUnit, minX, maxY, tilt});
    // At moves the origin to the piece's position, so PaintPiece can draw around (0, 0) just as it
    // does on a canvas of its own.
    for (const auto& piece : look.pieces) PaintPiece(p.At(piece.position), look.art, piece.art, piece.size.x, piece.size.y);
    if (look.hasDriverBody) PaintDriverBody(p.At(look.driverPosition), look.art, look.driverSize.x, look.driverSize.y);
    PaintHead(p.At(look.headPosition), look.art, look.headRadius);
    // Half of the 160 px wheel picture is 80, which gives the divisor. A radius of 0.4 at 100
    // pixels per unit makes k = 0.51 and a tyre radius of about 40 pixels. The 1.02 matches the
    // factor in VehicleSpriteRenderer::Draw, so wheels keep the same proportion in both places.
    for (const auto& w : look.wheels) PaintWheel(c, p.P(w.position), w.radius * 1.02f * pixelsPerUnit / 80.0f, look.art);
  };
  return d;
}

}  // namespace VehicleArt
}  // namespace Velmora
