#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace vengine {

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (sprite.empty() || color.a <= 0.0f) return;
  const Sprite* s = ctx.renderer.sprites().Get(sprite);
  if (!s) return;
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  const Vector2 base = (size.x > 0 && size.y > 0) ? size : s->worldSize();
  _lastWorldSize = {base.x * std::fabs(scale.x), base.y * std::fabs(scale.y)};
  const float ppu = ctx.camera.pixelsPerUnit();
  const Vector2 wpx{base.x * scale.x * ppu, base.y * scale.y * ppu};
  const Vector2 anchor = ctx.camera.WorldToScreen(t.position().XY());
  // The pivot of the sprite lands on the object's position.
  RectF dst{anchor.x - s->pivot.x * std::fabs(wpx.x), anchor.y - s->pivot.y * std::fabs(wpx.y), std::fabs(wpx.x),
            std::fabs(wpx.y)};
  DrawParams p;
  p.angle = t.rotation();
  p.pivot = s->pivot;
  p.tint = color;
  p.flipX = flipX != (scale.x < 0);
  p.flipY = flipY != (scale.y < 0);
  ctx.renderer.DrawSprite(*s, dst, p);
}

bool SpriteRenderer::GetWorldBounds(RectF& bounds) const {
  // A circle around the pivot that holds the sprite at any rotation. With its size set, the
  // sprite's extent is known before its first draw (one entering the view edge first is seen).
  Vector2 extent = _lastWorldSize;
  if (size.x > 0 && size.y > 0) {
    const Vector3 scale = transform().lossyScale();
    extent = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
  }
  const float r = std::max(extent.x, extent.y) * 1.5f;
  const Vector2 p = transform().position().XY();
  bounds = {p.x - r, p.y - r, 2 * r, 2 * r};
  return true;
}

}  // namespace vengine
