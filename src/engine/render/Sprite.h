#pragma once
// A picture to draw: a region of a texture plus its nine-slice border, pivot and scale in
// world units. Sprites come from the SpriteCache and stay valid while the cache lives; their
// texture may be rebuilt after a device reset, so never keep the SDL_Texture itself.

#include <SDL.h>

#include <cstdint>

#include "engine/render/RenderTypes.h"

namespace vengine {

struct Sprite {
  SDL_Texture* texture = nullptr;
  RectF region;          // source rectangle in texture pixels
  Insets border;         // nine-slice border in texture pixels (zero: not sliced)
  Vector2 pivot{0.5f, 0.5f};  // normalised, (0, 0) = top left of the region
  float pixelsPerUnit = 100.0f;
  bool opaque = false;  // every pixel fully opaque: drawn without blending when untinted
  /// Names this build of the texture (never reused in the process; 0 = not from a SpriteCache),
  /// so copies made from it, like the renderer's pre-scaled ones, can tell a rebuilt texture.
  std::uint64_t build = 0;

  float width() const { return region.w; }
  float height() const { return region.h; }
  /// Size in world units at this sprite's pixels-per-unit.
  Vector2 worldSize() const { return {region.w / pixelsPerUnit, region.h / pixelsPerUnit}; }
};

}  // namespace vengine
