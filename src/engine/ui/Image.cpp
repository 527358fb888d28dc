/*
 * Draws an image as a plain, sliced or partly filled sprite, or as a solid colour when no sprite
 * is named. DrawGraphic works out the rectangle in local units, shrinks it if the aspect ratio
 * must hold, converts it to screen pixels and picks the renderer call for the image type. Radial
 * fills and rotated solid rectangles are built from vertices that ToScreen maps one by one; the
 * other cases pass a screen rectangle to the renderer.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace vengine {

void Image::SetNativeSize(Renderer& renderer) {
  RectTransform* rt = rectTransform();
  const Sprite* s = sprite.empty() ? nullptr : renderer.sprites().Get(sprite);
  if (!rt || !s) return;
  // With both anchors at one point they span nothing, which leaves sizeDelta to carry the sprite's
  // size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = {s->width(), s->height()};
}

void Image::SetNativeSize() {
  if (Renderer* r = Renderer::Current()) SetNativeSize(*r);
}

namespace {

// Screen point of a local point of the rectangle.
Vector2 ToScreen(const RectTransform& rt, Vector2 local) {
  const Vector2 c = rt.localToCanvas().Apply(local);
  // Canvas y grows upwards and screen y downwards. At scale 2 on a screen 1080 high, canvas point
  // (100, 40) becomes (200, 1000).
  return {c.x * rt.canvasScale(), rt.screenHeight() - c.y * rt.canvasScale()};
}

// Radial fill as a triangle fan from the centre, starting at the top and sweeping clockwise
// (or counter-clockwise) through `amount` of a full turn, clipped to the rectangle.
void DrawRadial(Renderer& r, const RectTransform& rt, const RectF& rect, const Sprite* s, Color c, float amount,
                bool clockwise, int origin) {
  // A full turn uses 64 steps and a quarter 16; small amounts still get 4.
  const int steps = std::max(4, static_cast<int>(std::ceil(64 * amount)));
  const Vector2 centre = rect.center();
  const float startDeg = 90.0f - 90.0f * static_cast<float>(origin);  // 0 top, 1 right, 2 bottom, 3 left
  std::vector<Vertex> v;
  std::vector<int> idx;
  int tw = 1, th = 1;
  if (s) SDL_QueryTexture(s->texture, nullptr, nullptr, &tw, &th);
  auto push = [&](Vector2 local) {
    // The vertical coordinate is flipped because local y points up while texture rows run down.
    // With a sprite, both are then mapped into its region as fractions of the whole texture.
    const float u = (local.x - rect.x) / rect.w, w = 1.0f - (local.y - rect.y) / rect.h;
    Vector2 uv{u, w};
    if (s) uv = {(s->region.x + u * s->region.w) / tw, (s->region.y + w * s->region.h) / th};
    v.push_back({ToScreen(rt, local), c, uv});
  };
  push(centre);
  const float half = std::max(rect.w, rect.h);
  for (int i = 0; i <= steps; ++i) {
    // For half a turn clockwise from the top there are 32 steps: i = 0 gives 90 degrees, i = 16
    // gives 0 (right) and i = 32 gives -90 (bottom).
    const float deg = startDeg + (clockwise ? -1.0f : 1.0f) * 360.0f * amount * i / steps;
    const Vector2 dir{std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad)};
    // Ray from the centre to the rectangle's edge.
    const float tx = std::fabs(dir.x) > 1e-6f ? (rect.w * 0.5f) / std::fabs(dir.x) : 1e9f;
    const float ty = std::fabs(dir.y) > 1e-6f ? (rect.h * 0.5f) / std::fabs(dir.y) : 1e9f;
    const float t = std::min({tx, ty, half * 2});
    push(centre + dir * t);
    if (i > 0) {
      // Each triangle joins the centre, vertex 0, with the two newest edge points; the first point
      // has no partner yet.
      idx.push_back(0);
      idx.push_back(static_cast<int>(v.size()) - 2);
      idx.push_back(static_cast<int>(v.size()) - 1);
    }
  }
  r.DrawGeometry(v, idx, s ? s->texture : nullptr);
}

}  // namespace

void Image::DrawGraphic(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Color c = FinalColor(ctx.alpha);
  if (c.a <= 0.0f) return;
  RectF local = rt->rect();
  if (local.w <= 0 || local.h <= 0) return;
  const Sprite* s = nullptr;
  if (!sprite.empty()) {
    s = grey ? ctx.renderer.sprites().GetGrey(sprite) : ctx.renderer.sprites().Get(sprite);
    // A sprite that is named but not found draws nothing, unlike an empty name, which gives a
    // solid rectangle.
    if (!s) return;
  }
  if (preserveAspect && s && s->height() > 0 && type != ImageType::Sliced) {
    const float aspect = s->width() / s->height();
    // A square sprite in a 200 by 100 rectangle has aspect 1 against 2, so the width becomes 100
    // and x moves by 50 to keep it centred.
    if (local.w / local.h > aspect) {
      const float w = local.h * aspect;
      local = {local.x + (local.w - w) * 0.5f, local.y, w, local.h};
    } else {
      const float h = local.w / aspect;
      local = {local.x, local.y + (local.h - h) * 0.5f, local.w, h};
    }
  }
  const Affine2& m = rt->localToCanvas();
  const Vector2 scale = m.ScaleFactors();
  const float angle = m.Angle();
  // Destination as an unrotated screen rectangle around the rotated centre.
  const Vector2 centreScreen = ToScreen(*rt, local.center());
  const float wpx = local.w * scale.x * ctx.canvasScale, hpx = local.h * scale.y * ctx.canvasScale;
  RectF dst{centreScreen.x - wpx * 0.5f, centreScreen.y - hpx * 0.5f, wpx, hpx};

  if (type == ImageType::Filled) {
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
      // Takes the local rectangle rather than dst, as each fan point goes through the transform,
      // rotation included.
      DrawRadial(ctx.renderer, *rt, local, s, c, amount, fillClockwise, fillOrigin);
      return;
    }
    RectF src = s ? s->region : RectF{};
    if (fillMethod == FillMethod::Horizontal) {
      const float w = dst.w * amount;
      // Filling from the right moves both the target and the source along, so the picture is
      // uncovered rather than squeezed. At amount 0.25, a 200 pixel target starts 150 further
      // right, and a 64 wide region starts at 48.
      if (fillOrigin == 1) dst.x += dst.w - w;
      if (s) {
        src.w *= amount;
        if (fillOrigin == 1) src.x += s->region.w - src.w;
      }
      dst.w = w;
    } else {
      const float h = dst.h * amount;
      if (fillOrigin == 0) dst.y += dst.h - h;  // from the bottom
      if (s) {
        src.h *= amount;
        if (fillOrigin == 0) src.y += s->region.h - src.h;
      }
      dst.h = h;
    }
    if (s) {
      ctx.renderer.DrawSpritePart(*s, src, dst, {angle, {0.5f, 0.5f}, c, flipX});
    } else {
      ctx.renderer.FillRect(dst, c);
    }
    return;
  }
  if (!s) {
    // FillRect takes no angle, so a rotated rectangle is drawn as two triangles from its
    // transformed corners.
    if (std::fabs(angle) < 0.01f) {
      ctx.renderer.FillRect(dst, c);
    } else {
      const Vector2 q[4] = {ToScreen(*rt, {local.x, local.y}), ToScreen(*rt, {local.x, local.yMax()}),
                            ToScreen(*rt, {local.xMax(), local.yMax()}), ToScreen(*rt, {local.xMax(), local.y})};
      const Vertex v[4] = {{q[0], c, {}}, {q[1], c, {}}, {q[2], c, {}}, {q[3], c, {}}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      ctx.renderer.DrawGeometry(v, idx);
    }
    return;
  }
  // A sprite without a border has nothing to slice and falls through to the plain draw.
  if (type == ImageType::Sliced && !s->border.IsZero()) {
    // The smaller axis scale gives one border factor for both directions, and the floor of 0.01
    // keeps a zero multiplier from dividing by zero.
    ctx.renderer.DrawSpriteSliced(*s, dst, c, ctx.canvasScale * std::min(scale.x, scale.y) / std::max(pixelsPerUnitMultiplier, 0.01f));
    return;
  }
  ctx.renderer.DrawSprite(*s, dst, {angle, {0.5f, 0.5f}, c, flipX});
}

}  // namespace vengine
