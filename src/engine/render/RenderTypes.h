#pragma once
// Plain drawing records shared by the renderer, the sprite cache and the UI: pixel rectangles,
// geometry vertices and colour helpers. Screen space is in pixels, x right, y down.

#include <cstdint>

#include "engine/core/Math.h"

namespace vengine {

struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  constexpr RectF() = default;
  constexpr RectF(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + w, y + h}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool Overlaps(const RectF& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  constexpr bool Empty() const { return w <= 0.0f || h <= 0.0f; }
  static constexpr RectF FromMinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  constexpr bool operator==(const RectF&) const = default;
};

/// Left, top, right, bottom insets in pixels (nine-slice borders, paddings).
struct Insets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  constexpr bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool operator==(const Insets&) const = default;
};

/// One vertex of SDL_RenderGeometry input: position in pixels, colour, texture coordinate 0..1.
struct Vertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;
};

/// 8-bit RGBA, the form colours take when they reach SDL.
struct Rgba8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Rgba8&) const = default;
};

inline std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
inline Rgba8 ToRgba8(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
/// Multiplies two colours channel by channel (tints).
constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
/// 0xRRGGBB or 0xRRGGBBAA-style authoring: Hex(0x3BA55C).
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

}  // namespace vengine
