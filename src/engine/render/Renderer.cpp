#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace vengine {
namespace {

/// Drops kept copies of `cache` that were not drawn this frame, least recently drawn first, until
/// `needed` more pixels fit under `budget` (`pixels` counts what the cache holds); true when they fit.
template <typename Cache>
bool EvictIdle(Cache& cache, std::int64_t& pixels, std::int64_t needed, std::int64_t budget, std::uint64_t frame) {
  std::vector<std::pair<std::uint64_t, typename Cache::key_type>> idle;
  for (const auto& [key, copy] : cache) {
    if (copy.texture && copy.lastFrame < frame) idle.emplace_back(copy.lastFrame, key);
  }
  std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : idle) {
    if (pixels + needed <= budget) break;
    auto it = cache.find(entry.second);
    pixels -= static_cast<std::int64_t>(it->second.texture.width()) * it->second.texture.height();
    cache.erase(it);
  }
  return pixels + needed <= budget;
}

Renderer* g_currentRenderer = nullptr;

// Smaller draws stretch quickly enough; larger ones would hold too much memory.
constexpr int kMinPreScaledPixels = 64 * 64;
constexpr int kMaxPreScaledPixels = 4096 * 2304;
// Frames running a size is drawn in before its copy is read back for its row bands.
constexpr int kBandsAfterFrames = 4;
// Frames a copy is kept without being drawn (a zoom leaves one behind for every size it held).
constexpr std::uint64_t kPreScaledKeepFrames = 15;
// Pre-scaled copies of at least this many pixels get sizes rounded up to kSizeStep pixels.
constexpr std::int64_t kQuantisedPixels = 512LL * 256;
constexpr int kSizeStep = 4;
// A zoom grows its copies a few pixels at a time: large copies get targets with this much room
// (a 32nd of each side, whole 8 pixels), so the next sizes are drawn into the same target.
constexpr int kRoomShare = 32;
// A target is handed to a smaller size only while it wastes at most this share of its pixels.
constexpr double kMaxWastedShare = 0.25;
// More bands than this and the copy is drawn in one blended piece.
constexpr std::size_t kMaxBands = 6;
// Frames a turned copy is kept without being drawn: a wheel comes back to the same turn within
// a second or two, a body to the same tilt after a bump.
constexpr std::uint64_t kTurnedKeepFrames = 240;
// Larger turned copies are not kept (the exact turn is drawn instead).
constexpr std::int64_t kMaxTurnedPixels = 1024LL * 1024;
// Turned draws with smaller bounds are blended triangle by triangle (switching targets costs more),
// unless they cross the output's left or top edge.
constexpr std::int64_t kMinScratchTurnPixels = 96LL * 96;

/// The size of a new target for a copy of w x h: large copies (a zoomed backdrop) get room to
/// grow by a few steps of the zoom.
std::pair<int, int> TargetSize(int w, int h) {
  if (static_cast<std::int64_t>(w) * h < kQuantisedPixels) return {w, h};
  return {std::max(w, std::min(4096, (w + w / kRoomShare + 7) / 8 * 8)),
          std::max(h, std::min(4096, (h + h / kRoomShare + 7) / 8 * 8))};
}
}  // namespace

std::size_t Renderer::TurnedKeyHash::operator()(const TurnedKey& k) const {
  std::uint64_t h = k.build * 0x9E3779B97F4A7C15ULL;
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.step, k.stepMilli, k.pivotX, k.pivotY,
                (k.flipX ? 1 : 0) | (k.flipY ? 2 : 0)}) {
    h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ULL;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t Renderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  std::uint64_t h = k.build * 0x9E3779B97F4A7C15ULL;
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.slice, k.fx, k.fy, k.fw, k.fh}) {
    h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ULL;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

Renderer* Renderer::Current() { return g_currentRenderer; }

Renderer::Renderer(SDL_Renderer* renderer, FontPaths fonts)
    : _renderer(renderer), _fonts(std::move(fonts)), _sprites(renderer), _text(renderer, _fonts) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(_renderer, &info) == 0) {
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _preScaling = _software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  _previousCurrent = g_currentRenderer;
  g_currentRenderer = this;
}

Renderer::~Renderer() {
  if (g_currentRenderer == this) g_currentRenderer = _previousCurrent;
  // Textures go before the fonts and the SDL renderer.
  _scaled.clear();
  _turned.clear();
  _turnScratch.Reset();
  _text.Clear();
  _sprites.InvalidateTextures();
}

Vector2 Renderer::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::BeginFrame() {
  _stats = {};
  ++_frame;
  _text.BeginFrame(_frame);
  if (_frame % 5 == 0) {
    DropUnusedPreScaled();
    DropUnusedTurned();
    // A counter's old values are not drawn again: only texts on screen keep composed pictures.
    if (_frame > kPreScaledKeepFrames) _text.DropComposed(_frame - kPreScaledKeepFrames);
  }
}

void Renderer::SetPreScaling(bool enabled) {
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                        (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  _preScaling = enabled && software;
  if (!_preScaling) {
    _scaled.clear();
    _profiles.clear();
    _scaledPixels = 0;
    _turned.clear();
    _turnedPixels = 0;
  }
}

namespace {
/// Drops the copies in `copies` not drawn for `keepFrames` frames before `frame`, and takes their
/// pixels off `pixels`.
template <typename Map>
void DropIdle(Map& copies, std::int64_t& pixels, std::uint64_t keepFrames, std::uint64_t frame) {
  for (auto it = copies.begin(); it != copies.end();) {
    if (it->second.lastFrame + keepFrames < frame) {
      pixels -= static_cast<std::int64_t>(it->second.texture.width()) * it->second.texture.height();
      it = copies.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace

void Renderer::DropUnusedTurned() { DropIdle(_turned, _turnedPixels, kTurnedKeepFrames, _frame); }

void Renderer::DropUnusedPreScaled() { DropIdle(_scaled, _scaledPixels, kPreScaledKeepFrames, _frame); }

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

namespace {

/// Negative sizes mean mirrored: `dst` gets positive ones and the flips turn instead.
void Unmirror(RectF& dst, bool& flipX, bool& flipY) {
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
}

/// An opaque fill is a plain copy: the software renderer's blended fill costs about ten times
/// as much for the same pixels. The renderer's default (blending) comes back afterwards.
class OpaqueFill {
 public:
  OpaqueFill(SDL_Renderer* r, const Color& c) : _r(c.a >= 1.0f ? r : nullptr) {
    if (_r) SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
  }
  ~OpaqueFill() {
    if (_r) SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
  }
  OpaqueFill(const OpaqueFill&) = delete;
  OpaqueFill& operator=(const OpaqueFill&) = delete;

 private:
  SDL_Renderer* _r;
};

}  // namespace

void Renderer::FillRect(RectF rect, Color color) {
  if (rect.Empty() || color.a <= 0.0f) return;
  SetDrawColor(color);
  const OpaqueFill opaque(_renderer, color);
  const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(_renderer, &r);
  ++_stats.drawCalls;
}

void Renderer::FillRects(std::span<const RectF> rects, Color color) {
  if (rects.empty() || color.a <= 0.0f) return;
  static_assert(sizeof(RectF) == sizeof(SDL_FRect), "RectF is laid out like SDL_FRect");
  SetDrawColor(color);
  const OpaqueFill opaque(_renderer, color);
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
  bool flipX = p.flipX, flipY = p.flipY;
  Unmirror(dst, flipX, flipY);
  const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (p.angle == 0.0f && flip == 0) {
    SDL_RenderCopyF(_renderer, texture, source ? &src : nullptr, &d);
  } else if (p.angle != 0.0f && _software) {
    // The software renderer rotates a copy by building a rotated surface on every draw; two
    // textured triangles cost a fraction of that for the same pixels (sampled, not filtered).
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    const SDL_Rect s = source ? src : SDL_Rect{0, 0, tw, th};
    float u0 = static_cast<float>(s.x) / tw, u1 = static_cast<float>(s.x + s.w) / tw;
    float v0 = static_cast<float>(s.y) / th, v1 = static_cast<float>(s.y + s.h) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const float cx = dst.x + p.pivot.x * dst.w, cy = dst.y + p.pivot.y * dst.h;
    // Screen y points down, so a counter-clockwise turn on screen is a negative angle here.
    const float a = -p.angle * Mathf::Deg2Rad;
    const float ca = std::cos(a), sa = std::sin(a);
    const SDL_Color c{t.r, t.g, t.b, t.a};
    auto corner = [&](float x, float y, float u, float v) {
      const float ox = x - cx, oy = y - cy;
      return SDL_Vertex{{cx + ox * ca - oy * sa, cy + ox * sa + oy * ca}, c, {u, v}};
    };
    const SDL_Vertex quad[4] = {corner(dst.x, dst.y, u0, v0), corner(dst.x + dst.w, dst.y, u1, v0),
                                corner(dst.x + dst.w, dst.y + dst.h, u1, v1), corner(dst.x, dst.y + dst.h, u0, v1)};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    if (mode != SDL_BLENDMODE_BLEND || !DrawQuadThroughScratch(texture, quad, t)) {
      static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(_renderer, texture, quad, 4, kQuad, 6);
    }
  } else {
    const SDL_FPoint centre{p.pivot.x * dst.w, p.pivot.y * dst.h};
    // SDL rotates clockwise on screen; our angles are counter-clockwise.
    SDL_RenderCopyExF(_renderer, texture, source ? &src : nullptr, &d, -p.angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }
  ++_stats.drawCalls;
}

bool Renderer::DrawQuadThroughScratch(SDL_Texture* texture, const SDL_Vertex (&quad)[4], const Rgba8& tint) {
  // Blended triangles go through a scratch picture the size of each triangle's bounds, made,
  // cleared and blended on every draw: for a large turned sprite, writing both triangles unblended
  // into one kept scratch and blending its bounds once costs half as much, the same pixels.
  float x0 = quad[0].position.x, y0 = quad[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& v : quad) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  const int bx = static_cast<int>(std::floor(x0)), by = static_cast<int>(std::floor(y0));
  const int bw = static_cast<int>(std::ceil(x1)) - bx + 1, bh = static_cast<int>(std::ceil(y1)) - by + 1;
  const std::int64_t pixels = static_cast<std::int64_t>(bw) * bh;
  // SDL cuts a blended triangle that crosses the output's left or top edge out of place (its
  // texture slides): those always go through the scratch, which holds them whole.
  const bool crossesEdge = bx < 0 || by < 0;
  if ((pixels < kMinScratchTurnPixels && !crossesEdge) || pixels > kMaxTurnedPixels) return false;
  if (SDL_GetRenderTarget(_renderer) != nullptr) return false;
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(_renderer, &sx, &sy);
  if (sx != 1.0f || sy != 1.0f) return false;
  if (_turnScratch.width() < bw || _turnScratch.height() < bh) {
    const int w = std::max(bw, _turnScratch.width()), h = std::max(bh, _turnScratch.height());
    _turnScratch = Texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!_turnScratch) return false;
    SDL_SetTextureScaleMode(_turnScratch.get(), SDL_ScaleModeNearest);
  }
  if (SDL_SetRenderTarget(_renderer, _turnScratch.get()) != 0) return false;
  const SDL_Rect bounds{0, 0, bw, bh};
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderFillRect(_renderer, &bounds);
  // Whole pixels off, so each triangle covers the same pixels it would on the output.
  SDL_Vertex moved[4];
  for (int i = 0; i < 4; ++i) {
    moved[i] = quad[i];
    moved[i].position = {quad[i].position.x - static_cast<float>(bx), quad[i].position.y - static_cast<float>(by)};
    moved[i].color = {255, 255, 255, 255};
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const bool ok = SDL_RenderGeometry(_renderer, texture, moved, 4, kQuad, 6) == 0;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  if (!ok) return false;
  SDL_Texture* scratch = _turnScratch.get();
  SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(scratch, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(scratch, tint.a);
  const SDL_Rect at{bx, by, bw, bh};
  return SDL_RenderCopy(_renderer, scratch, &bounds, &at) == 0;
}

void Renderer::DrawSprite(const Sprite& sprite, RectF destination, const DrawParams& params) {
  DrawSpriteRegion(sprite, sprite.region, destination, params);
}

void Renderer::DrawSpritePart(const Sprite& sprite, const RectF& source, RectF destination, const DrawParams& params) {
  DrawSpriteRegion(sprite, source, destination, params);
}

void Renderer::DrawSpriteRegion(const Sprite& sprite, const RectF& source, RectF dst, const DrawParams& given) {
  if (!sprite.texture) return;
  DrawParams p = given;
  if (p.angleStep > 0.0f && p.angle != 0.0f) {
    // The nearest whole step in [0, 360); a turn that rounds to none is drawn straight.
    const float step = p.angleStep;
    const int steps = std::max(1, static_cast<int>(std::lround(360.0f / step)));
    float a = std::fmod(p.angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const int q = static_cast<int>(std::lround(a / step)) % steps;
    p.angle = static_cast<float>(q) * step;
    if (q != 0 && _preScaling && sprite.build != 0 && p.tint.a > 0.0f && DrawTurned(sprite, source, dst, p)) return;
  }
  // Opaque pictures skip blending (much cheaper on the software renderer).
  const SDL_BlendMode blend = sprite.opaque && p.tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (_preScaling && sprite.build != 0 && p.tint.a > 0.0f) {
    // The pixel size the software renderer would stretch to (it truncates), mirrored or not.
    int w = static_cast<int>(std::fabs(dst.w));
    int h = static_cast<int>(std::fabs(dst.h));
    // Large pictures under a zooming camera (the backdrop's layers) come at a new size nearly
    // every frame: their copies are made at sizes rounded up to a few pixels and drawn at that
    // size around the same pivot, so a zoom reuses each copy over several frames. Rounding up
    // keeps tiled layers overlapping, never leaving a gap between tiles. The height follows the
    // rounded width in the picture's aspect, so a zoom makes one new size where the width and
    // the height would each have crossed a step of their own.
    if (static_cast<std::int64_t>(w) * h >= kQuantisedPixels) {
      const int qw = (w + kSizeStep - 1) / kSizeStep * kSizeStep;
      const double tall = static_cast<double>(qw) * std::fabs(dst.h) / std::fabs(dst.w) - 0.01;
      const int qh = std::max(h, static_cast<int>(std::ceil(tall / kSizeStep)) * kSizeStep);
      const float gx = static_cast<float>(qw - w), gy = static_cast<float>(qh - h);
      const float sx = dst.w < 0 ? -1.0f : 1.0f, sy = dst.h < 0 ? -1.0f : 1.0f;
      dst.x -= gx * p.pivot.x * sx;
      dst.y -= gy * p.pivot.y * sy;
      dst.w += gx * sx;
      dst.h += gy * sy;
      w = qw;
      h = qh;
    }
    const SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                       static_cast<int>(std::lround(source.w)), static_cast<int>(std::lround(source.h))};
    if (ScaledCopy* copy = PreScaled(sprite, src, w, h)) {
      if (copy->w != w || copy->h != h) {
        // A stand-in a few pixels off this size, placed around the same pivot.
        const float gx = static_cast<float>(copy->w - w), gy = static_cast<float>(copy->h - h);
        const float sx = dst.w < 0 ? -1.0f : 1.0f, sy = dst.h < 0 ? -1.0f : 1.0f;
        dst.x -= gx * p.pivot.x * sx;
        dst.y -= gy * p.pivot.y * sy;
        dst.w += gx * sx;
        dst.h += gy * sy;
      }
      DrawCopy(*copy, blend, dst, p, copy->w);
      return;
    }
  }
  SDL_SetTextureBlendMode(sprite.texture, blend);
  DrawTexture(sprite.texture, &source, dst, p);
}

void Renderer::DrawCopy(ScaledCopy& copy, SDL_BlendMode blend, RectF dst, const DrawParams& p, int w) {
  SDL_Texture* t = copy.texture.get();
  const bool plain = p.angle == 0.0f && !p.flipX && !p.flipY && dst.w > 0 && dst.h > 0 && p.tint.r >= 1.0f &&
                     p.tint.g >= 1.0f && p.tint.b >= 1.0f && p.tint.a >= 1.0f;
  ++_stats.preScaledDraws;
  if (!plain || copy.bands.empty()) {
    SDL_SetTextureBlendMode(t, blend);
    const RectF whole{0.0f, 0.0f, static_cast<float>(copy.w), static_cast<float>(copy.h)};
    DrawTexture(t, &whole, dst, p);
    return;
  }
  // Row bands at the whole pixels the full copy would land on: opaque rows are copied, mixed
  // rows blended, empty rows skipped; together one draw.
  const float x = static_cast<float>(static_cast<int>(dst.x));
  const float y = static_cast<float>(static_cast<int>(dst.y));
  for (const Band& b : copy.bands) {
    SDL_SetTextureBlendMode(t, b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const RectF part{0.0f, static_cast<float>(b.y0), static_cast<float>(w), static_cast<float>(b.y1 - b.y0)};
    DrawTexture(t, &part, {x, y + static_cast<float>(b.y0), part.w, part.h}, p);
  }
  _stats.drawCalls -= static_cast<int>(copy.bands.size()) - 1;
}

bool Renderer::DrawTurned(const Sprite& sprite, const RectF& source, RectF dst, const DrawParams& p) {
  bool flipX = p.flipX, flipY = p.flipY;
  Unmirror(dst, flipX, flipY);
  const int sw = static_cast<int>(std::lround(source.w)), sh = static_cast<int>(std::lround(source.h));
  if (dst.w < 1.0f || dst.h < 1.0f || sw <= 0 || sh <= 0) return false;
  // Turned at about the source's own pixel count in the destination's aspect, so a zoom draws
  // the same copy at another size and only a new turn makes a new copy.
  const double aspect = static_cast<double>(dst.w) / dst.h, area = static_cast<double>(sw) * sh;
  const int w = std::max(1, static_cast<int>(std::lround(std::sqrt(area * aspect))));
  const int h = std::max(1, static_cast<int>(std::lround(std::sqrt(area / aspect))));
  const TurnedKey key{sprite.build,
                      static_cast<int>(std::lround(source.x)),
                      static_cast<int>(std::lround(source.y)),
                      sw,
                      sh,
                      w,
                      h,
                      static_cast<int>(std::lround(p.angle / p.angleStep)),
                      static_cast<int>(std::lround(p.angleStep * 1000.0f)),
                      static_cast<int>(std::lround(p.pivot.x * 1000.0f)),
                      static_cast<int>(std::lround(p.pivot.y * 1000.0f)),
                      flipX,
                      flipY};
  TurnedCopy* copy = Turned(sprite, key, p.angle);
  if (!copy) return false;
  const float kx = dst.w / static_cast<float>(w), ky = dst.h / static_cast<float>(h);
  const float px = dst.x + p.pivot.x * dst.w, py = dst.y + p.pivot.y * dst.h;
  const RectF out{px - copy->pivot.x * kx, py - copy->pivot.y * ky, copy->texture.width() * kx,
                  copy->texture.height() * ky};
  DrawParams straight;
  straight.tint = p.tint;
  DrawTexture(copy->texture.get(), nullptr, out, straight);
  return true;
}

Renderer::TurnedCopy* Renderer::Turned(const Sprite& sprite, const TurnedKey& key, float angle) {
  if (SDL_GetRenderTarget(_renderer) != nullptr) return nullptr;
  auto found = _turned.find(key);
  if (found != _turned.end()) {
    found->second.lastFrame = _frame;
    return &found->second;
  }
  // The turned rectangle's bounds around the pivot, a pixel of margin on each side.
  const float w = static_cast<float>(key.w), h = static_cast<float>(key.h);
  const float cx = key.pivotX / 1000.0f * w, cy = key.pivotY / 1000.0f * h;
  const float a = -angle * Mathf::Deg2Rad;  // screen y points down
  const float ca = std::cos(a), sa = std::sin(a);
  const Vector2 rect[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  Vector2 turned[4];
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const float ox = rect[i].x - cx, oy = rect[i].y - cy;
    turned[i] = {ox * ca - oy * sa, ox * sa + oy * ca};
    minX = i == 0 ? turned[i].x : std::min(minX, turned[i].x);
    minY = i == 0 ? turned[i].y : std::min(minY, turned[i].y);
    maxX = i == 0 ? turned[i].x : std::max(maxX, turned[i].x);
    maxY = i == 0 ? turned[i].y : std::max(maxY, turned[i].y);
  }
  const float ox = 1.0f - std::floor(minX), oy = 1.0f - std::floor(minY);
  const int cw = static_cast<int>(std::ceil(maxX + ox)) + 1, ch = static_cast<int>(std::ceil(maxY + oy)) + 1;
  const std::int64_t pixels = static_cast<std::int64_t>(cw) * ch;
  if (pixels > kMaxTurnedPixels) return nullptr;
  // Least recently drawn first; copies drawn this frame stay.
  if (_turnedPixels + pixels > kTurnedBudgetPixels) {
    if (!EvictIdle(_turned, _turnedPixels, pixels, kTurnedBudgetPixels, _frame)) return nullptr;
  }
  Texture target(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch));
  if (!target || SDL_SetRenderTarget(_renderer, target.get()) != 0) return nullptr;
  // Transparent all round, then the sprite's pixels as they are (alpha and all) inside the turn.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
  SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(sprite.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(sprite.texture, 255);
  int tw = 0, th = 0;
  SDL_QueryTexture(sprite.texture, nullptr, nullptr, &tw, &th);
  float u0 = static_cast<float>(key.sx) / tw, u1 = static_cast<float>(key.sx + key.sw) / tw;
  float v0 = static_cast<float>(key.sy) / th, v1 = static_cast<float>(key.sy + key.sh) / th;
  if (key.flipX) std::swap(u0, u1);
  if (key.flipY) std::swap(v0, v1);
  const SDL_Color white{255, 255, 255, 255};
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = {{turned[i].x + ox, turned[i].y + oy}, white, {uv[i][0], uv[i][1]}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  const bool ok = SDL_RenderGeometry(_renderer, sprite.texture, quad, 4, kQuad, 6) == 0;
  SDL_SetRenderTarget(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  if (!ok) {
    Log::Warningf("Renderer: turning a sprite to {}x{} failed: {}", cw, ch, SDL_GetError());
    return nullptr;
  }
  // Sampled like the exact turn, and blended over what is behind it.
  SDL_SetTextureScaleMode(target.get(), SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
  TurnedCopy& copy = _turned[key];
  copy.texture = std::move(target);
  copy.pivot = {ox, oy};
  copy.lastFrame = _frame;
  _turnedPixels += pixels;
  return &copy;
}

Renderer::ScaledCopy* Renderer::PreScaled(const Sprite& sprite, const SDL_Rect& src, int w, int h) {
  if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0 || (w == src.w && h == src.h)) return nullptr;
  const std::int64_t pixels = static_cast<std::int64_t>(w) * h;
  if (pixels < kMinPreScaledPixels || pixels > kMaxPreScaledPixels) return nullptr;
  const ScaledKey key{sprite.build, src.x, src.y, src.w, src.h, w, h};
  return Kept(sprite, key, [&] {
    // The plain stretch of the source, alpha and all, as the draw itself would make it.
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(sprite.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sprite.texture, 255);
    const SDL_Rect whole{0, 0, w, h};
    return SDL_RenderCopy(_renderer, sprite.texture, &src, &whole) == 0;
  });
}

Renderer::ScaledCopy* Renderer::Kept(const Sprite& sprite, const ScaledKey& key, const std::function<bool()>& build) {
  const int w = key.w, h = key.h;
  const std::int64_t pixels = static_cast<std::int64_t>(w) * h;
  // Only for drawing straight into the output at its own scale.
  if (SDL_GetRenderTarget(_renderer) != nullptr) return nullptr;
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(_renderer, &sx, &sy);
  if (sx != 1.0f || sy != 1.0f) return nullptr;
  auto [it, added] = _scaled.try_emplace(key);
  ScaledCopy& copy = it->second;
  if (added || copy.lastFrame + 1 < _frame) copy.framesUsed = 0;  // new, or not drawn last frame
  if (added || copy.lastFrame != _frame) ++copy.framesUsed;
  copy.lastFrame = _frame;
  ScaledKey source = key;
  source.w = source.h = 0;
  auto profile = key.slice == 0 && !sprite.opaque ? _profiles.find(source) : _profiles.end();
  if (profile != _profiles.end() && profile->second.bands.empty()) profile = _profiles.end();  // drawn whole
  if (!copy.texture) {
    // A size seen for the first time is drawn directly: during a zoom every frame brings a
    // new size, and building a copy (a target texture, the stretch, then the copy's own draw)
    // costs more than the stretch alone. A size drawn again in the next frame gets its copy,
    // and a picture whose rows are known gets it at once: drawn by bands, it pays.
    if (copy.framesUsed < 2 && profile == _profiles.end()) return nullptr;
    if (copy.failed) return nullptr;
    const bool large = key.slice == 0 && pixels >= kQuantisedPixels;
    // One large stretch a frame: layers of one size (the backdrop's two) step to a new size in the
    // same frame, and the second waits a frame on its last copy instead of doubling that frame.
    if (large && _largeCopyFrame == _frame) {
      if (ScaledCopy* standIn = StandIn(key)) return standIn;
    }
    // The last size's target (a zoom leaves it idle) is drawn over instead of a new one made:
    // making and clearing a target costs about as much as the stretch itself.
    Texture reuse = large ? TakeIdleTarget(key) : Texture{};
    const auto [tw, th] = TargetSize(w, h);
    if (!reuse && !MakeRoom(static_cast<std::int64_t>(tw) * th)) return nullptr;
    if (!BuildPreScaled(copy, build, w, h, std::move(reuse))) {
      copy.failed = true;
      return nullptr;
    }
    if (large) _largeCopyFrame = _frame;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(sprite.texture, &scaleMode);
    SDL_SetTextureScaleMode(copy.texture.get(), scaleMode);
    _scaledPixels += static_cast<std::int64_t>(copy.texture.width()) * copy.texture.height();
  }
  if (!copy.bandsChecked && profile != _profiles.end()) {
    copy.bandsChecked = true;
    copy.bands = ScaleBands(profile->second.bands, profile->second.height, key.sh, h);
  }
  // A size that stays (not one step of a zoom) is worth reading back for its row bands.
  if (!copy.bandsChecked && copy.framesUsed >= kBandsAfterFrames) {
    copy.bandsChecked = true;
    if (!sprite.opaque) FindBands(copy, key);
  }
  return &copy;
}

Renderer::ScaledCopy* Renderer::StandIn(const ScaledKey& key) {
  ScaledCopy* best = nullptr;
  int bestGap = 4 * kSizeStep + 1;
  for (auto& [k, c] : _scaled) {
    if (k.build != key.build || k.sx != key.sx || k.sy != key.sy || k.sw != key.sw || k.sh != key.sh || k.slice != 0) continue;
    // Never smaller: tiles drawn side by side must still overlap.
    if (!c.texture || c.w < key.w || c.h < key.h) continue;
    const int gap = std::max(c.w - key.w, c.h - key.h);
    if (gap < bestGap) {
      bestGap = gap;
      best = &c;
    }
  }
  if (best) best->lastFrame = _frame;
  return best;
}

Texture Renderer::TakeIdleTarget(const ScaledKey& key) {
  const std::int64_t pixels = static_cast<std::int64_t>(key.w) * key.h;
  auto best = _scaled.end();
  for (auto it = _scaled.begin(); it != _scaled.end(); ++it) {
    const ScaledKey& k = it->first;
    const ScaledCopy& c = it->second;
    if (k.build != key.build || k.sx != key.sx || k.sy != key.sy || k.sw != key.sw || k.sh != key.sh || k.slice != 0) continue;
    if (!c.texture || c.lastFrame >= _frame || c.texture.width() < key.w || c.texture.height() < key.h) continue;
    const std::int64_t room = static_cast<std::int64_t>(c.texture.width()) * c.texture.height();
    if (static_cast<double>(room - pixels) > kMaxWastedShare * static_cast<double>(room)) continue;
    if (best == _scaled.end() || c.lastFrame > best->second.lastFrame) best = it;
  }
  if (best == _scaled.end()) return {};
  Texture t = std::move(best->second.texture);
  _scaledPixels -= static_cast<std::int64_t>(t.width()) * t.height();
  _scaled.erase(best);
  return t;
}

bool Renderer::MakeRoom(std::int64_t pixels) {
  if (_scaledPixels + pixels <= kPreScaledBudgetPixels) return true;
  return EvictIdle(_scaled, _scaledPixels, pixels, kPreScaledBudgetPixels, _frame);
}

void Renderer::FindBands(ScaledCopy& copy, const ScaledKey& key) {
  const int w = copy.w, h = copy.h;  // the copy may not fill its texture (room to grow)
  if (w <= 0 || h <= 0) return;
  // Read back a strip of rows at a time: a whole full-screen copy would need as many bytes again.
  constexpr int kStripRows = 32;
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * std::min(h, kStripRows));
  if (SDL_SetRenderTarget(_renderer, copy.texture.get()) != 0) return;
  // Each row: 0 = every pixel transparent, 1 = every pixel opaque, 2 = mixed.
  std::vector<std::uint8_t> kinds(static_cast<std::size_t>(h));
  bool ok = true;
  for (int y0 = 0; y0 < h && ok; y0 += kStripRows) {
    const int rows = std::min(kStripRows, h - y0);
    const SDL_Rect strip{0, y0, w, rows};
    ok = SDL_RenderReadPixels(_renderer, &strip, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    for (int r = 0; r < rows && ok; ++r) {
      const Uint32* row = pixels.data() + static_cast<std::size_t>(r) * w;
      bool anyVisible = false, allOpaque = true;
      for (int x = 0; x < w; ++x) {
        const Uint32 a = row[x] >> 24;
        anyVisible = anyVisible || a != 0;
        allOpaque = allOpaque && a == 255;
        if (anyVisible && !allOpaque) break;
      }
      kinds[static_cast<std::size_t>(y0 + r)] = anyVisible && !allOpaque ? 2 : (allOpaque ? 1 : 0);
    }
  }
  SDL_SetRenderTarget(_renderer, nullptr);
  if (!ok) return;
  copy.bands = GroupBands(kinds);
  // Other sizes of the same picture take their bands from these (a zoom brings many sizes).
  if (key.slice == 0) {
    ScaledKey source = key;
    source.w = source.h = 0;
    _profiles[source] = {copy.bands, h};
  }
}

std::vector<Renderer::Band> Renderer::GroupBands(const std::vector<std::uint8_t>& kinds) {
  const int h = static_cast<int>(kinds.size());
  std::vector<Band> bands;
  if (h == 0) return bands;
  int start = 0, kind = kinds[0];
  auto close = [&](int end) {
    if (kind != 0) bands.push_back({start, end, kind == 1});
  };
  for (int y = 1; y < h; ++y) {
    const int k = kinds[static_cast<std::size_t>(y)];
    if (k == kind) continue;
    close(y);
    start = y;
    kind = k;
  }
  close(h);
  // Too fragmented, or one blended piece anyway: the copy is drawn whole.
  if (bands.size() > kMaxBands || (bands.size() == 1 && !bands[0].opaque && bands[0].y0 == 0 && bands[0].y1 == h)) {
    return {};
  }
  if (bands.empty()) bands.push_back({0, 0, false});  // nothing visible at all
  return bands;
}

std::vector<Renderer::Band> Renderer::ScaleBands(const std::vector<Band>& profile, int profileHeight, int sourceHeight,
                                                 int h) {
  if (profile.empty() || profileHeight <= 0 || sourceHeight <= 0 || h <= 0) return {};
  // A row of either copy stands for part of a source row; a filtered stretch reaches one source
  // row further. Rows that close to a band's edge are counted as mixed.
  const double k = static_cast<double>(h) / profileHeight;
  const int margin = static_cast<int>(std::ceil(static_cast<double>(h) / sourceHeight)) + static_cast<int>(std::ceil(k)) + 1;
  std::vector<std::uint8_t> kinds(static_cast<std::size_t>(h), 2);
  // Rows outside every band of the profile are empty.
  std::vector<Band> empty;
  int y = 0;
  for (const Band& b : profile) {
    if (b.y0 > y) empty.push_back({y, b.y0, false});
    y = std::max(y, b.y1);
  }
  if (y < profileHeight) empty.push_back({y, profileHeight, false});
  auto mark = [&](const Band& b, std::uint8_t kind) {
    const int y0 = static_cast<int>(std::ceil(b.y0 * k)) + margin, y1 = static_cast<int>(std::floor(b.y1 * k)) - margin;
    for (int r = std::max(0, y0); r < std::min(h, y1); ++r) kinds[static_cast<std::size_t>(r)] = kind;
  };
  for (const Band& b : empty) mark(b, 0);
  for (const Band& b : profile) {
    if (b.opaque) mark(b, 1);
  }
  return GroupBands(kinds);
}

bool Renderer::BuildPreScaled(ScaledCopy& copy, const std::function<bool()>& draw, int w, int h, Texture reuse) {
  ++_stats.copiesMade;
  const bool reused = reuse && reuse.width() >= w && reuse.height() >= h;
  Texture target = reused ? std::move(reuse) : Texture{};
  if (!target) {
    const auto [tw, th] = TargetSize(w, h);
    // In the output's own layout: copies and blends into it then take SDL's fast paths (sprite
    // textures are RGBA, and converting every pixel on every draw costs as much as the stretch).
    target = Texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th));
    ++_stats.copyTargetsMade;
  }
  if (!target) return false;
  if (SDL_SetRenderTarget(_renderer, target.get()) != 0) return false;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  // A new target starts cleared; a reused one is drawn over pixel for pixel by the plain stretch.
  if (!reused) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
  }
  const bool ok = draw();
  SDL_SetRenderTarget(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  if (!ok) {
    Log::Warningf("Renderer: pre-scaling a sprite to {}x{} failed: {}", w, h, SDL_GetError());
    return false;
  }
  copy.bands.clear();
  copy.texture = std::move(target);
  copy.w = w;
  copy.h = h;
  return true;
}

void Renderer::DrawSpriteSliced(const Sprite& s, RectF dst, Color tint, float borderScale) {
  if (!s.texture) return;
  const DrawParams p{0.0f, {0.5f, 0.5f}, tint};
  if (s.border.IsZero()) {
    DrawSpriteRegion(s, s.region, dst, p);
    return;
  }
  const SDL_BlendMode blend = s.opaque && tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (_preScaling && s.build != 0 && tint.a > 0.0f && dst.w >= 1.0f && dst.h >= 1.0f) {
    // A panel that keeps its place and size is composed once into a copy of its own pixels
    // (nine stretches a frame otherwise), placed where the pieces would land.
    const Vector2 origin{std::floor(dst.x), std::floor(dst.y)};
    const float fx = dst.x - origin.x, fy = dst.y - origin.y;
    const int w = static_cast<int>(std::ceil(fx + dst.w)), h = static_cast<int>(std::ceil(fy + dst.h));
    const std::int64_t pixels = static_cast<std::int64_t>(w) * h;
    if (pixels >= 16 * 16 && pixels <= kMaxPreScaledPixels) {
      auto q = [](float v, float k) { return static_cast<int>(std::lround(v * k)); };
      ScaledKey key{s.build, q(s.region.x, 1), q(s.region.y, 1), q(s.region.w, 1), q(s.region.h, 1), w, h};
      key.slice = std::max(1, q(borderScale, 1000.0f));
      key.fx = q(fx, 64.0f);
      key.fy = q(fy, 64.0f);
      key.fw = q(dst.w, 64.0f);
      key.fh = q(dst.h, 64.0f);
      if (ScaledCopy* copy = Kept(s, key, [&] {
            // The pieces as they are, alpha and all.
            SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
            DrawSlices(s, dst, origin, {}, borderScale);
            return true;
          })) {
        DrawCopy(*copy, blend, {origin.x, origin.y, static_cast<float>(w), static_cast<float>(h)}, p, w);
        return;
      }
    }
  }
  SDL_SetTextureBlendMode(s.texture, blend);
  DrawSlices(s, dst, {0.0f, 0.0f}, p, borderScale);
}

void Renderer::DrawSlices(const Sprite& s, RectF dst, Vector2 origin, const DrawParams& p, float borderScale) {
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
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const RectF src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      // Round destination edges so neighbouring pieces meet without seams.
      const float x0 = std::round(dx[i]), x1 = std::round(dx[i + 1]);
      const float y0 = std::round(dy[j]), y1 = std::round(dy[j + 1]);
      if (src.w <= 0 || src.h <= 0 || x1 <= x0 || y1 <= y0) continue;
      DrawTexture(s.texture, &src, {x0 - origin.x, y0 - origin.y, x1 - x0, y1 - y0}, p);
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
  // Untextured triangles whose every corner is opaque are written, not blended: the software
  // renderer blends each triangle through a scratch surface the size of its bounds (the ground's
  // columns down to the screen's bottom, hundreds a frame), and the picture is the same.
  const bool opaque = !texture && std::all_of(v.begin(), v.end(), [](const SDL_Vertex& x) { return x.color.a == 255; });
  if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(_renderer, texture, v.data(), static_cast<int>(v.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
  if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  ++_stats.drawCalls;
  _stats.triangles += static_cast<int>((indices.empty() ? vertices.size() : indices.size()) / 3);
}

RectF Renderer::DrawText(std::string_view text, Vector2 pos, const TextStyle& style, float scale) {
  const TextImage* img = _text.Get(text, style);
  if (!img || scale <= 0.0f) return {pos.x, pos.y, 0, 0};
  ++_stats.textDraws;
  if (_textObserver) _textObserver(text);
  const float k = scale;
  const RectF fill{std::round(pos.x), std::round(pos.y), img->width * k, img->height * k};
  const float o = img->outlinePx * k;
  const RectF outlined{fill.x - o, fill.y - o, img->outline.width() * k, img->outline.height() * k};
  const float alpha = style.color.a;
  const Vector2 so = style.shadowOffset * k;
  if (_preScaling && (img->outline || style.shadow)) {
    // On the software renderer three blended, tinted layers a frame cost three times one plain
    // one: the layers are composed once and the text fades as one picture.
    // Drawn at its own size on the software renderer's output, the picture is blended by the
    // CPU (SDL's own blend goes pixel by pixel there).
    if (k == 1.0f && BlendsDirectly()) {
      if (const BlendedPicture* blended = BlendedText(*img, style)) {
        img->composedFrame = _frame;
        const PicturePlacement at{{fill.x + img->blendedOrigin.x, fill.y + img->blendedOrigin.y},
                                  {0.0f, 0.0f},
                                  {static_cast<float>(blended->width()), static_cast<float>(blended->height())},
                                  0.0f,
                                  alpha};
        if (DrawBlended(*blended, at)) return fill;
      }
    }
    if (SDL_Texture* composed = ComposedText(*img, style)) {
      img->composedFrame = _frame;
      const RectF at{fill.x + img->composedOrigin.x * k, fill.y + img->composedOrigin.y * k,
                     static_cast<float>(img->composed.width()) * k, static_cast<float>(img->composed.height()) * k};
      DrawTexture(composed, nullptr, at, {0, {}, {1.0f, 1.0f, 1.0f, alpha}});
      return fill;
    }
  }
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

std::uint64_t Renderer::ComposedKey(const TextStyle& style) {
  // Everything the composed picture depends on besides the glyphs (the fill's own alpha fades
  // the whole picture instead).
  const Rgba8 fc = ToRgba8(style.gradient ? Color::White() : WithAlpha(style.color, 1.0f));
  const Rgba8 oc = ToRgba8(style.outlineColor), sc = ToRgba8(style.shadowColor);
  std::uint64_t key = 0xCBF29CE484222325ULL;
  for (int v : {int(fc.r), int(fc.g), int(fc.b), int(oc.r), int(oc.g), int(oc.b), int(oc.a), style.shadow ? 1 : 0,
                int(sc.r), int(sc.g), int(sc.b), int(sc.a), static_cast<int>(std::lround(style.shadowOffset.x * 64.0f)),
                static_cast<int>(std::lround(style.shadowOffset.y * 64.0f))}) {
    key = (key ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ULL;
  }
  return key | 1;  // never 0
}

bool Renderer::ComposeText(const TextImage& img, const TextStyle& style, ComposedPixels& out) {
  if (SDL_GetRenderTarget(_renderer) != nullptr) return false;
  // The layers' rectangles from the fill's top-left, and their bounds.
  const float o = static_cast<float>(img.outlinePx);
  const RectF fillRect{0, 0, static_cast<float>(img.width), static_cast<float>(img.height)};
  const RectF outlined = img.outline ? RectF{-o, -o, static_cast<float>(img.outline.width()), static_cast<float>(img.outline.height())}
                                     : fillRect;
  const Vector2 so = style.shadowOffset;
  const RectF shadowRect{outlined.x + so.x, outlined.y + so.y, outlined.w, outlined.h};
  float x0 = outlined.x, y0 = outlined.y, x1 = outlined.xMax(), y1 = outlined.yMax();
  if (style.shadow) {
    x0 = std::min(x0, shadowRect.x);
    y0 = std::min(y0, shadowRect.y);
    x1 = std::max(x1, shadowRect.xMax());
    y1 = std::max(y1, shadowRect.yMax());
  }
  x0 = std::floor(x0);
  y0 = std::floor(y0);
  const int w = static_cast<int>(std::ceil(x1 - x0)), h = static_cast<int>(std::ceil(y1 - y0));
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxPreScaledPixels) return false;
  Texture target(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!target || SDL_SetRenderTarget(_renderer, target.get()) != 0) return false;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  auto layer = [&](SDL_Texture* t, const RectF& r, Color c) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    DrawTexture(t, nullptr, {r.x - x0, r.y - y0, r.w, r.h}, {0, {}, c});
  };
  SDL_Texture* outlineOrFill = img.outline ? img.outline.get() : img.fill.get();
  if (style.shadow) layer(outlineOrFill, shadowRect, style.shadowColor);
  if (img.outline) layer(img.outline.get(), outlined, style.outlineColor);
  layer(img.fill.get(), fillRect, style.gradient ? Color::White() : WithAlpha(style.color, 1.0f));
  std::vector<Uint32>& pixels = out.pixels;
  pixels.assign(static_cast<std::size_t>(w) * h, 0);
  const bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
  SDL_SetRenderTarget(_renderer, nullptr);
  if (!read) return false;
  // Blending onto a clear picture leaves colours multiplied by their alpha; drawing the picture
  // blends them again, so they are divided back out here.
  for (Uint32& px : pixels) {
    const Uint32 a = px >> 24;
    if (a == 0 || a == 255) continue;
    auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
    px = (a << 24) | (un((px >> 16) & 0xFF) << 16) | (un((px >> 8) & 0xFF) << 8) | un(px & 0xFF);
  }
  out.width = w;
  out.height = h;
  out.origin = {x0, y0};
  return true;
}

SDL_Texture* Renderer::ComposedText(const TextImage& img, const TextStyle& style) {
  const std::uint64_t key = ComposedKey(style);
  if (img.composed && img.composedFor == key) return img.composed.get();
  ComposedPixels composed;
  if (!ComposeText(img, style, composed)) return nullptr;
  Texture picture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, composed.width, composed.height));
  if (!picture || SDL_UpdateTexture(picture.get(), nullptr, composed.pixels.data(), composed.width * 4) != 0) return nullptr;
  SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(img.fill.get(), &scaleMode);
  SDL_SetTextureScaleMode(picture.get(), scaleMode);
  SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
  _text.KeepComposed(img, std::move(picture), key, composed.origin);
  return img.composed.get();
}

const BlendedPicture* Renderer::BlendedText(const TextImage& img, const TextStyle& style) {
  const std::uint64_t key = ComposedKey(style);
  if (img.blendedFor == key) return &img.blended;
  ComposedPixels composed;
  if (!ComposeText(img, style, composed)) return nullptr;
  _text.KeepBlended(img, BlendedPicture::FromArgb(composed.pixels.data(), composed.width, composed.height), key,
                    composed.origin);
  return &img.blended;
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

bool Renderer::BlendsDirectly() const {
  if (!_softwareOutput || SDL_GetRenderTarget(_renderer) != nullptr) return false;
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(_renderer, &sx, &sy);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(_renderer, &viewport);
  return sx == 1.0f && sy == 1.0f && viewport.x == 0 && viewport.y == 0;
}

bool Renderer::DrawBlended(const BlendedPicture& picture, const PicturePlacement& placement) {
  if (!BlendsDirectly()) return false;
  SDL_Rect clip{0, 0, _softwareOutput->w, _softwareOutput->h};
  if (SDL_RenderIsClipEnabled(_renderer)) SDL_RenderGetClipRect(_renderer, &clip);
  // What SDL still holds queued lands first.
  SDL_RenderFlush(_renderer);
  if (SDL_MUSTLOCK(_softwareOutput) && SDL_LockSurface(_softwareOutput) != 0) return false;
  BlendPicture(_softwareOutput, clip, picture, placement);
  if (SDL_MUSTLOCK(_softwareOutput)) SDL_UnlockSurface(_softwareOutput);
  ++_stats.drawCalls;
  return true;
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
  _scaled.clear();
  _profiles.clear();
  _scaledPixels = 0;
  _turned.clear();
  _turnedPixels = 0;
  _turnScratch.Reset();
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

}  // namespace vengine
