/*
 * Turns local-space vertices into screen-space triangles on every draw and reports a world-space
 * box for culling. Draw reads the vertices directly, while GetWorldBounds uses the box cached by
 * RecalculateBounds, so after an edit the picture changes at once but culling keeps the old box
 * until that method runs again.
 */
#include "engine/render/MeshRenderer2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace vengine {

void MeshRenderer2D::RecalculateBounds() {
  if (vertices.empty()) {
    _boundsValid = false;
    return;
  }
  // Starts inside out, so the first vertex sets both corners.
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, mx{-mn.x, -mn.y};
  for (const Vertex& v : vertices) {
    mn = {std::min(mn.x, v.position.x), std::min(mn.y, v.position.y)};
    mx = {std::max(mx.x, v.position.x), std::max(mx.y, v.position.y)};
  }
  _localBounds = RectF::FromMinMax(mn, mx);
  _boundsValid = true;
}

void MeshRenderer2D::Draw(RenderContext& ctx) {
  if (vertices.empty()) return;
  SDL_Texture* tex = nullptr;
  RectF region{0, 0, 1, 1};
  float tw = 1, th = 1;
  if (!sprite.empty()) {
    const Sprite* s = ctx.renderer.sprites().Get(sprite);
    // An unknown sprite draws nothing, rather than falling back to plain colours.
    if (!s) return;
    tex = s->texture;
    region = s->region;
    int w = 1, h = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    tw = static_cast<float>(w);
    th = static_cast<float>(h);
  }
  const Transform& t = transform();
  _scratch.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    Vertex& o = _scratch[i];
    o.position = ctx.camera.WorldToScreen(t.TransformPoint(v.position));
    o.color = Multiply(v.color, color);
    // Maps uv from the sprite's region to the whole texture: region x 64 and width 32 in a
    // 256-pixel texture turn u 0.5 into (64 + 16) / 256 = 0.3125.
    o.uv = tex ? Vector2{(region.x + v.uv.x * region.w) / tw, (region.y + v.uv.y * region.h) / th} : v.uv;
  }
  ctx.renderer.DrawGeometry(_scratch, indices, tex);
}

bool MeshRenderer2D::GetWorldBounds(RectF& bounds) const {
  if (!_boundsValid) return false;
  const Transform& t = transform();
  // Under rotation any corner can become the extreme one, so all four are transformed.
  const Vector2 corners[4] = {_localBounds.min(), {_localBounds.xMax(), _localBounds.y}, _localBounds.max(),
                              {_localBounds.x, _localBounds.yMax()}};
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, mx{-mn.x, -mn.y};
  for (const Vector2& c : corners) {
    const Vector2 w = t.TransformPoint(c);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
  }
  bounds = RectF::FromMinMax(mn, mx);
  return true;
}

}  // namespace vengine
