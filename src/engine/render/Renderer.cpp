#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace velmora {
namespace {
Renderer* g_currentRenderer = nullptr;
}

Renderer* Renderer::Current() { return g_currentRenderer; }

Renderer::Renderer(SDL_Renderer* renderer, FontPaths fonts)
    : _renderer(renderer), _fonts(std::move(fonts)), _sprites(renderer), _text(renderer, _fonts) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _previousCurrent = g_currentRenderer;
  g_currentRenderer = this;
}

Renderer::~Renderer() {
  if (g_currentRenderer == this) g_currentRenderer = _previousCurrent;
  // Textures go before the fonts and the SDL renderer.
  _text.Clear();
  _sprites.InvalidateTextures();
}

Vector2 Renderer::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::BeginFrame() { _stats = {}; }

void Renderer::SetDrawColor(Color c) {
  const Rgba8 b = ToRgba8(c);
  SDL_SetRenderDrawColor(_renderer, b.r, b.g, b.b, b.a);
}

void Renderer::Clear(Color color) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SetDrawColor(color);
  SDL_RenderClear(_renderer);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  ++_stats.drawCalls;
}

void Renderer::FillRect(RectF rect, Color color) {
  if (rect.Empty() || color.a <= 0.0f) return;
  SetDrawColor(color);
  const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(_renderer, &r);
  ++_stats.drawCalls;
}

void Renderer::FillRects(std::span<const RectF> rects, Color color) {
  if (rects.empty() || color.a <= 0.0f) return;
  static_assert(sizeof(RectF) == sizeof(SDL_FRect), "RectF is laid out like SDL_FRect");
  SetDrawColor(color);
  SDL_RenderFillRectsF(_renderer, reinterpret_cast<const SDL_FRect*>(rects.data()), static_cast<int>(rects.size()));
  ++_stats.drawCalls;
}

void Renderer::DrawRect(RectF rect, Color color, float thickness) {
  const float t = std::min({thickness, rect.w * 0.5f, rect.h * 0.5f});
  if (t <= 0.0f) return;
  FillRect({rect.x, rect.y, rect.w, t}, color);
  FillRect({rect.x, rect.yMax() - t, rect.w, t}, color);
  FillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
  FillRect({rect.xMax() - t, rect.y + t, t, rect.h - 2 * t}, color);
}

void Renderer::DrawLine(Vector2 a, Vector2 b, Color color) {
  SetDrawColor(color);
  SDL_RenderDrawLineF(_renderer, a.x, a.y, b.x, b.y);
  ++_stats.drawCalls;
}

void Renderer::FillVerticalGradient(RectF rect, Color top, Color bottom, int bands) {
  if (rect.Empty()) return;
  bands = std::clamp(bands, 1, static_cast<int>(std::ceil(rect.h)));
  const float step = rect.h / bands;
  for (int i = 0; i < bands; ++i) {
    const float t = bands > 1 ? static_cast<float>(i) / (bands - 1) : 0.0f;
    const float y0 = std::floor(rect.y + i * step);
    const float y1 = i + 1 == bands ? rect.yMax() : std::floor(rect.y + (i + 1) * step);
    FillRect({rect.x, y0, rect.w, y1 - y0}, Color::Lerp(top, bottom, t));
  }
}

void Renderer::DrawTexture(SDL_Texture* texture, const RectF* source, RectF dst, const DrawParams& p) {
  if (!texture || dst.w == 0.0f || dst.h == 0.0f || p.tint.a <= 0.0f) return;
  const Rgba8 t = ToRgba8(p.tint);
  SDL_SetTextureColorMod(texture, t.r, t.g, t.b);
  SDL_SetTextureAlphaMod(texture, t.a);
  SDL_Rect src{};
  if (source) {
    src = {static_cast<int>(std::lround(source->x)), static_cast<int>(std::lround(source->y)),
           static_cast<int>(std::lround(source->w)), static_cast<int>(std::lround(source->h))};
  }
  // Negative sizes mean mirrored.
  bool flipX = p.flipX, flipY = p.flipY;
  if (dst.w < 0) {
    dst.x += dst.w;
    dst.w = -dst.w;
    flipX = !flipX;
  }
  if (dst.h < 0) {
    dst.y += dst.h;
    dst.h = -dst.h;
    flipY = !flipY;
  }
  const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (p.angle == 0.0f && flip == 0) {
    SDL_RenderCopyF(_renderer, texture, source ? &src : nullptr, &d);
  } else {
    const SDL_FPoint centre{p.pivot.x * dst.w, p.pivot.y * dst.h};
    // SDL rotates clockwise on screen; our angles are counter-clockwise.
    SDL_RenderCopyExF(_renderer, texture, source ? &src : nullptr, &d, -p.angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }
  ++_stats.drawCalls;
}

void Renderer::DrawSprite(const Sprite& sprite, RectF destination, const DrawParams& params) {
  if (!sprite.texture) return;
  // Opaque pictures skip blending (much cheaper on the software renderer).
  SDL_SetTextureBlendMode(sprite.texture, sprite.opaque && params.tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  DrawTexture(sprite.texture, &sprite.region, destination, params);
}

void Renderer::DrawSpritePart(const Sprite& sprite, const RectF& source, RectF destination, const DrawParams& params) {
  if (!sprite.texture) return;
  SDL_SetTextureBlendMode(sprite.texture, sprite.opaque && params.tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  DrawTexture(sprite.texture, &source, destination, params);
}

void Renderer::DrawSpriteSliced(const Sprite& s, RectF dst, Color tint, float borderScale) {
  if (!s.texture) return;
  SDL_SetTextureBlendMode(s.texture, s.opaque && tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (s.border.IsZero()) {
    DrawTexture(s.texture, &s.region, dst, {0.0f, {0.5f, 0.5f}, tint});
    return;
  }
  const Insets b = s.border;
  // Corners shrink together when the destination is smaller than the two borders.
  float kx = borderScale, ky = borderScale;
  if ((b.left + b.right) * kx > dst.w && b.left + b.right > 0) kx = dst.w / (b.left + b.right);
  if ((b.top + b.bottom) * ky > dst.h && b.top + b.bottom > 0) ky = dst.h / (b.top + b.bottom);
  const float k = std::min(kx, ky);
  const float sx[4] = {s.region.x, s.region.x + b.left, s.region.xMax() - b.right, s.region.xMax()};
  const float sy[4] = {s.region.y, s.region.y + b.top, s.region.yMax() - b.bottom, s.region.yMax()};
  const float dx[4] = {dst.x, dst.x + b.left * k, dst.xMax() - b.right * k, dst.xMax()};
  const float dy[4] = {dst.y, dst.y + b.top * k, dst.yMax() - b.bottom * k, dst.yMax()};
  const DrawParams p{0.0f, {0.5f, 0.5f}, tint};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const RectF src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      // Round destination edges so neighbouring pieces meet without seams.
      const float x0 = std::round(dx[i]), x1 = std::round(dx[i + 1]);
      const float y0 = std::round(dy[j]), y1 = std::round(dy[j + 1]);
      if (src.w <= 0 || src.h <= 0 || x1 <= x0 || y1 <= y0) continue;
      DrawTexture(s.texture, &src, {x0, y0, x1 - x0, y1 - y0}, p);
    }
  }
}

void Renderer::DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices, SDL_Texture* texture) {
  if (vertices.empty()) return;
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex& in : vertices) {
    const Rgba8 c = ToRgba8(in.color);
    v.push_back({{in.position.x, in.position.y}, {c.r, c.g, c.b, c.a}, {in.uv.x, in.uv.y}});
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(_renderer, texture, v.data(), static_cast<int>(v.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
  ++_stats.drawCalls;
  _stats.triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}

RectF Renderer::DrawText(std::string_view text, Vector2 pos, const TextStyle& style, float scale) {
  const TextImage* img = _text.Get(text, style);
  if (!img || scale <= 0.0f) return {pos.x, pos.y, 0, 0};
  ++_stats.textDraws;
  const float k = scale;
  const RectF fill{std::round(pos.x), std::round(pos.y), img->width * k, img->height * k};
  const float o = img->outlinePx * k;
  const RectF outlined{fill.x - o, fill.y - o, img->outline.width() * k, img->outline.height() * k};
  const float alpha = style.color.a;
  const Vector2 so = style.shadowOffset * k;
  if (style.shadow) {
    const Color sc = WithAlpha(style.shadowColor, style.shadowColor.a * alpha);
    if (img->outline) {
      DrawTexture(img->outline.get(), nullptr, {outlined.x + so.x, outlined.y + so.y, outlined.w, outlined.h}, {0, {}, sc});
    } else {
      DrawTexture(img->fill.get(), nullptr, {fill.x + so.x, fill.y + so.y, fill.w, fill.h}, {0, {}, sc});
    }
  }
  if (img->outline) {
    DrawTexture(img->outline.get(), nullptr, outlined, {0, {}, WithAlpha(style.outlineColor, style.outlineColor.a * alpha)});
  }
  const Color fc = style.gradient ? Color{1, 1, 1, alpha} : style.color;
  DrawTexture(img->fill.get(), nullptr, fill, {0, {}, fc});
  return fill;
}

RectF Renderer::DrawText(std::string_view text, RectF box, const TextStyle& style, TextAlign align,
                         TextVerticalAlign verticalAlign, float scale) {
  const TextImage* img = _text.Get(text, style);
  if (!img) return {box.x, box.y, 0, 0};
  const float w = img->width * scale, h = img->height * scale;
  float x = box.x, y = box.y;
  if (align == TextAlign::Center) x = box.x + (box.w - w) * 0.5f;
  if (align == TextAlign::Right) x = box.xMax() - w;
  if (verticalAlign == TextVerticalAlign::Middle) y = box.y + (box.h - h) * 0.5f;
  if (verticalAlign == TextVerticalAlign::Bottom) y = box.yMax() - h;
  return DrawText(text, Vector2{x, y}, style, scale);
}

void Renderer::SetClip(std::optional<RectF> clip) {
  if (!clip) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  const SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                   static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
  SDL_RenderSetClipRect(_renderer, &r);
}

void Renderer::OnDeviceReset() {
  _text.Clear();
  _sprites.InvalidateTextures();
  ++_generation;
  Log::Info("Renderer: render device reset, cached textures will be rebuilt");
}

SurfacePtr Renderer::ReadPixels() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    Log::Errorf("Renderer: reading pixels failed: {}", SDL_GetError());
    return nullptr;
  }
  return s;
}

}  // namespace velmora
