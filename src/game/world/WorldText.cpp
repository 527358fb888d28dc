/*
 * Draws a text centred on its object, scaled with the camera's zoom, and estimates its world
 * bounds without measuring the font.
 */
#include "game/world/WorldText.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Velmora {

void WorldText::Draw(vengine::RenderContext& context) {
  if (text.empty()) return;
  const vengine::Vector2 centre = context.camera.WorldToScreen(transform().position().XY());
  const float pixels = height * context.camera.pixelsPerUnit();
  if (pixels < 4.0f) return;
  vengine::TextStyle s = style;
  s.size = 64.0f;  // rendered once at a fixed size and scaled, so zooming reuses the cache
  const vengine::Vector2 measured = context.renderer.MeasureText(text, s);
  // A height of 0.6 at 80 pixels per unit is 48 pixels, so the scale is 0.75.
  const float scale = pixels / s.size;
  context.renderer.DrawText(text, {centre.x - measured.x * scale * 0.5f, centre.y - measured.y * scale * 0.5f}, s, scale);
}

bool WorldText::GetWorldBounds(vengine::RectF& bounds) const {
  const vengine::Vector2 p = transform().position().XY();
  // The width is a guess of 0.7 heights per byte of text.
  const float w = height * static_cast<float>(text.size()) * 0.7f;
  bounds = {p.x - w * 0.5f, p.y - height * 0.5f, w, height};
  return true;
}

}  // namespace Velmora
