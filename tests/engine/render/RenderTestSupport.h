#pragma once
// A headless platform for render tests: dummy video driver, software renderer, given size.

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace vengine::test {

inline std::unique_ptr<Platform> MakeHeadless(int w = 640, int h = 360) {
  PlatformConfig c;
  c.headless = true;
  c.width = w;
  c.height = h;
  return Platform::Create(c);
}

/// Pixels of `rect` whose colour differs from `background` by more than a small tolerance.
inline int CountDifferent(const SDL_Surface* s, int x0, int y0, int w, int h, Rgba8 background) {
  int n = 0;
  for (int y = y0; y < y0 + h && y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = x0; x < x0 + w && x < s->w; ++x) {
      const std::uint8_t* p = row + x * 4;  // RGBA32
      if (std::abs(p[0] - background.r) + std::abs(p[1] - background.g) + std::abs(p[2] - background.b) > 30) ++n;
    }
  }
  return n;
}

inline Rgba8 PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace vengine::test
