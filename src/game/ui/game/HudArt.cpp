/*
 * Paints the HUD sprites with plain shapes at fixed pixel coordinates. Register ties each drawing
 * routine to a name and a canvas size in the sprite cache, and the four pedal sprites share one
 * routine that differs by size, colours and pressed state.
 */
#include "game/ui/game/HudArt.h"

#include <cmath>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "engine/render/SpriteCache.h"

namespace Velmora {
namespace {

using vengine::Color;
using vengine::Hex;
using vengine::Paint;
using vengine::PixelCanvas;
using vengine::RectF;
using vengine::Vector2;

constexpr Color kInk = Hex(0x1B2436);

// A ribbed metal pedal plate; `pressed` darkens it and drops the highlight.
void DrawPedal(PixelCanvas& c, float w, float h, Color top, Color bottom, bool pressed) {
  // The plate is inset 10 and the face 18, which leaves an ink rim 8 wide. On a 200 by 340 canvas
  // the face is 164 by 304.
  const RectF body{10, 10, w - 20, h - 20};
  c.DropShadow(body, 28, 12, Color{0, 0, 0, 0.45f});
  c.FillRoundedRect(body, 28, Paint::Solid(kInk));
  const RectF face{18, 18, w - 36, h - 36};
  // Only the colour channels are scaled; alpha stays 1, so a pressed pedal is darker but not
  // see-through.
  const float k = pressed ? 0.72f : 1.0f;
  const Color t{top.r * k, top.g * k, top.b * k, 1};
  const Color b{bottom.r * k, bottom.g * k, bottom.b * k, 1};
  c.FillRoundedRect(face, 22, Paint::Vertical(t, b));
  // Grip ribs across the plate.
  const int ribs = static_cast<int>((h - 80) / 36);
  // The rib count follows the height: 340 gives 260 / 36, cut to 7 ribs with tops at y 44 to 260,
  // and 260 gives 5 ribs with tops at 44 to 188.
  for (int i = 0; i < ribs; ++i) {
    const float y = 44 + i * 36.0f;
    c.FillRoundedRect({34, y, w - 68, 14}, 7, Paint::Solid(Color{0, 0, 0, 0.28f}));
    c.FillRoundedRect({34, y + 14, w - 68, 4}, 2, Paint::Solid(Color{1, 1, 1, pressed ? 0.08f : 0.22f}));
  }
  if (!pressed) c.FillRoundedRect({26, 24, w - 52, 18}, 9, Paint::Solid(Color{1, 1, 1, 0.35f}));
}

void DrawDial(PixelCanvas& c) {
  const Vector2 o{128, 128};
  c.FillCircle({o.x, o.y + 6}, 122, Paint::Solid(Color{0, 0, 0, 0.35f}));
  c.FillCircle(o, 120, Paint::Solid(kInk));
  c.FillCircle(o, 110, Paint::Vertical(Hex(0x3A4763), Hex(0x1E2638)));
  // Ticks round the lower three quarters; the last ones red.
  for (int i = 0; i <= 12; ++i) {
    // Thirteen ticks span 270 degrees. As y grows downwards, i = 0 at 135 degrees is lower left, i
    // = 6 at 270 is the top and i = 12 at 405 is lower right, which leaves the bottom quarter
    // open.
    const float a = (135.0f + i * 22.5f) * 3.14159265f / 180.0f;
    const Vector2 d{std::cos(a), std::sin(a)};
    // Ticks 0, 3, 6, 9 and 12 are the long, thick ones.
    const float inner = (i % 3 == 0) ? 78.0f : 88.0f;
    const Color col = i >= 10 ? Hex(0xFF4A3D) : Hex(0xE8EEF8);
    c.FillLine({o.x + d.x * inner, o.y + d.y * inner}, {o.x + d.x * 102, o.y + d.y * 102}, i % 3 == 0 ? 7.0f : 4.0f,
               Paint::Solid(col));
  }
  c.FillCircle(o, 20, Paint::Solid(Hex(0xE8EEF8)));
}

// Drawn pointing up from its pivot at the bottom centre.
void DrawNeedle(PixelCanvas& c) {
  const std::vector<Vector2> pts{{16, 4}, {24, 196}, {8, 196}};
  c.FillPolygon(pts, Paint::Solid(kInk));
  const std::vector<Vector2> inner{{16, 12}, {21, 192}, {11, 192}};
  c.FillPolygon(inner, Paint::Vertical(Hex(0xFF6A3D), Hex(0xD21E1E)));
}

void DrawFuelFrame(PixelCanvas& c) {
  c.DropShadow({6, 6, 116, 52}, 22, 8, Color{0, 0, 0, 0.4f});
  c.FillRoundedRect({4, 4, 120, 56}, 24, Paint::Solid(kInk));
  c.FillRoundedRect({12, 12, 104, 40}, 18, Paint::Solid(Hex(0x2A3348)));
}

}  // namespace

void HudArt::Register(vengine::SpriteCache& cache) {
  // One name stands for the whole set: once it is defined, none of the definitions below run.
  if (cache.Has("hud/gas")) return;
  cache.Define("hud/gas", {200, 340, [](PixelCanvas& c) { DrawPedal(c, 200, 340, Hex(0x9BE15D), Hex(0x2E9E3F), false); }, {}});
  cache.Define("hud/gas_on", {200, 340, [](PixelCanvas& c) { DrawPedal(c, 200, 340, Hex(0x9BE15D), Hex(0x2E9E3F), true); }, {}});
  cache.Define("hud/brake", {260, 260, [](PixelCanvas& c) { DrawPedal(c, 260, 260, Hex(0xFF8A7A), Hex(0xC62828), false); }, {}});
  cache.Define("hud/brake_on", {260, 260, [](PixelCanvas& c) { DrawPedal(c, 260, 260, Hex(0xFF8A7A), Hex(0xC62828), true); }, {}});
  cache.Define("hud/dial", {256, 256, DrawDial, {}});
  vengine::SpriteDefinition needle{32, 200, DrawNeedle, {}};
  // The pivot is measured from the bottom: 0.04 of 200 is 8 pixels up, near the needle's wide end,
  // so it turns about its base.
  needle.pivot = {0.5f, 0.04f};
  cache.Define("hud/needle", needle);
  vengine::SpriteDefinition frame{128, 64, DrawFuelFrame, {}};
  // The 4 pixel inset plus the 24 pixel corner radius makes 28, which keeps the rounded corners
  // out of the stretched middle, 72 by 8 pixels.
  frame.border = {28, 28, 28, 28};
  cache.Define("hud/fuel_frame", frame);
  cache.Define("hud/white", {8, 8, [](PixelCanvas& c) { c.Clear(Color::White()); }, {}});
}

}  // namespace Velmora
