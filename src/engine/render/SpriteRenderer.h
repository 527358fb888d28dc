#pragma once
// Draws a named sprite from the renderer's SpriteCache at its object's transform: the
// sprite's pixels-per-unit give its world size (or `size` overrides it), the transform's
// rotation and scale apply around the sprite's pivot.

#include <string>

#include "engine/render/RenderComponent.h"

namespace vengine {

class SpriteRenderer : public RenderComponent {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string spriteName) : sprite(std::move(spriteName)) {}

  std::string sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  /// World size; (0, 0) = the sprite's own size at its pixels-per-unit.
  Vector2 size{};

  void Draw(RenderContext& context) override;
  bool GetWorldBounds(RectF& bounds) const override;

 private:
  Vector2 _lastWorldSize{1, 1};
};

}  // namespace vengine
