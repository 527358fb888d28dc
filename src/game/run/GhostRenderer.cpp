/*
 * Draws the ghost's parts at their recorded poses and plants a flag where its run ended. SetLooks
 * supplies one look per recorded part and must match the ghost's part count, or Draw shows
 * nothing. Draw asks the controller for the ghost and the run time each frame, then blends a
 * ready-painted picture of each part or falls back to a tinted sprite. PictureOf paints those
 * pictures on first use and keeps them until the set of sprites changes.
 */
#include "game/run/GhostRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/Camera.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "game/run/GhostController.h"

namespace Velmora {

using vengine::Color;
using vengine::Hex;
using vengine::Paint;
using vengine::Vector2;

GhostRenderer::GhostRenderer() {
  SetSortingLayer(vengine::SortingLayer::Vehicle);
  SetOrderInLayer(-10);  // behind the player's vehicle, whose parts draw at 0 and up
}

namespace {

// The flag: a chequered pennant on a pole, foot at the bottom centre of the pole.
vengine::SpriteDefinition FlagDefinition() {
  vengine::SpriteDefinition d;
  d.width = 96;
  d.height = 160;
  // Scales the 160 pixel image to exactly FlagHeight world units, so the flag's size does not
  // depend on its resolution.
  d.pixelsPerUnit = 160.0f / GhostRenderer::FlagHeight;
  // Pixel 8 of 96 is the middle of the pole, which spans 4 to 12, and 1.0 is the bottom edge.
  // Placing the pivot at the flag's foot thus stands the pole on the ground.
  d.pivot = {8.0f / 96.0f, 1.0f};
  d.draw = [](vengine::PixelCanvas& c) {
    c.FillRoundedRect({4, 2, 8, 158}, 3, Paint::Solid(Hex(0x37474F)));
    c.FillCircle({8, 6}, 6, Paint::Solid(Hex(0xFFC107)));
    // The cloth starts at the pole's right edge, and six cells of 14 pixels end exactly at the
    // image width of 96.
    const float x0 = 12, y0 = 12, cell = 14;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 6; ++col) {
        const Color colour = (row + col) % 2 == 0 ? Hex(0xFAFAFA) : Hex(0x263238);
        // The sine depends on the column alone, so whole columns shift by up to 3 pixels and the
        // cloth seems to wave.
        c.FillRoundedRect({x0 + col * cell, y0 + row * cell + std::sin(col * 0.9f) * 3.0f, cell, cell}, 0,
                          Paint::Solid(colour));
      }
    }
  };
  return d;
}

constexpr float FlagAlpha = 0.9f;

}  // namespace

void GhostRenderer::SetLooks(std::vector<GhostPartLook> looks) {
  const bool same = looks.size() == _looks.size() &&
                    std::equal(looks.begin(), looks.end(), _looks.begin(), [](const GhostPartLook& a, const GhostPartLook& b) {
                      return a.sprite == b.sprite;
                    });
  // Pictures are stored by part index, so they survive only if the same sprites come in the same
  // order. A restart with the same vehicle therefore repaints nothing.
  if (!same) _pictures.clear();
  _looks = std::move(looks);
  _drawOrder.resize(_looks.size());
  std::iota(_drawOrder.begin(), _drawOrder.end(), std::size_t{0});
  // Sorts indices rather than looks, because the poses use the recording order. Parts with equal
  // order keep that order between them, so overlaps do not change.
  std::stable_sort(_drawOrder.begin(), _drawOrder.end(),
                   [this](std::size_t a, std::size_t b) { return _looks[a].order < _looks[b].order; });
}

void GhostRenderer::PosesAt(float t, std::vector<GhostPose>& out) const {
  // Without a ghost the list stays empty, which is how a caller can tell.
  out.clear();
  if (const GhostRecording* ghost = _controller ? _controller->Ghost() : nullptr) ghost->PosesAt(t, out);
}

float GhostRenderer::VehicleAlpha(float t) const {
  const GhostRecording* ghost = _controller ? _controller->Ghost() : nullptr;
  if (!ghost) return 0.0f;
  const float after = t - ghost->Duration();
  // Full strength up to the ghost's last sample, then a straight fade: halfway through FadeSeconds
  // half of Alpha is left.
  return after <= 0.0f ? Alpha : Alpha * std::clamp(1.0f - after / FadeSeconds, 0.0f, 1.0f);
}

// Finds the ground under the final pose as the lowest wheel's bottom edge, or the chassis height
// if no wheel lies lower. A wheel centred at 2.0 with size 1.02 and scale 1 puts the foot at 1.49.
Vector2 GhostRenderer::FlagFoot() const {
  const GhostRecording* ghost = _controller ? _controller->Ghost() : nullptr;
  if (!ghost || ghost->Empty()) return {};
  const std::size_t last = ghost->SampleCount() - 1;
  const GhostPose chassis = ghost->PoseOf(last, 0);
  float foot = chassis.y;
  // Bounded by both counts, since the looks may come from a vehicle with other parts than the
  // ghost.
  for (std::size_t p = 0; p < _looks.size() && p < ghost->PartCount(); ++p) {
    if (!_looks[p].wheel) continue;
    const GhostPose w = ghost->PoseOf(last, p);
    foot = std::min(foot, w.y - _looks[p].size.y * std::fabs(_looks[p].scale.y) * 0.5f);
  }
  return {chassis.x, foot};
}

void GhostRenderer::DefineArt(vengine::SpriteCache& cache) {
  if (!cache.Has(FlagSprite)) cache.Define(FlagSprite, FlagDefinition());
}

std::size_t GhostRenderer::PictureBytes() const {
  std::size_t bytes = 0;
  // A part that borrows another's picture has no pixels in its own slot, so shared pictures count
  // once.
  for (const Picture& p : _pictures) bytes += p.pixels.MemoryBytes();
  return bytes;
}

const GhostRenderer::Picture& GhostRenderer::PictureOf(std::size_t i) {
  // One slot per part plus a last one for the flag. The full size is set at once, so references
  // handed out stay valid while Draw asks for further pictures.
  if (_pictures.size() != _looks.size() + 1) _pictures.assign(_looks.size() + 1, Picture{});
  Picture& picture = _pictures[i];
  if (picture.painted) return picture;
  // Parts wearing the same sprite (the wheels) share one picture: painted once, kept once.
  for (std::size_t j = 0; j < _looks.size() && i < _looks.size(); ++j) {
    if (j != i && _looks[j].sprite == _looks[i].sprite && _pictures[j].painted) return _pictures[j];
  }
  // Set before painting, so a part without usable art is not tried again every frame. Its picture
  // stays empty and Draw takes the sprite route.
  picture.painted = true;
  const bool flag = i == _looks.size();
  if (!flag && !_looks[i].define) return picture;
  const vengine::SpriteDefinition d = flag ? FlagDefinition() : _looks[i].define();
  if (!d.draw || d.width <= 0 || d.height <= 0) return picture;
  vengine::PixelCanvas canvas(d.width, d.height);
  d.draw(canvas);
  // The look the tinted grey sprite has: grey, tinted, translucent; the flag as it is, nearly opaque.
  if (!flag) canvas.Desaturate();
  const Color tint = flag ? Color{1.0f, 1.0f, 1.0f, FlagAlpha} : Tint;
  // The tint's alpha goes into the pixels here, so Draw passes only the remaining share of the
  // fade as opacity.
  for (Color& c : canvas.mutablePixels()) c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  picture.pixels = vengine::BlendedPicture::FromCanvas(canvas);
  picture.pivot = d.pivot;
  picture.pixelsPerUnit = d.pixelsPerUnit;
  return picture;
}

void GhostRenderer::Draw(vengine::RenderContext& ctx) {
  const GhostRecording* ghost = _controller ? _controller->Ghost() : nullptr;
  if (!ghost || ghost->Empty() || _looks.size() != ghost->PartCount()) return;
  vengine::SpriteCache& cache = ctx.renderer.sprites();
  const float ppu = ctx.camera.pixelsPerUnit();
  const float t = _controller->RunTime();

  // The painted picture where it can be blended straight onto the screen, else the sprite.
  auto blend = [&](const Picture& picture, Vector2 at, Vector2 worldSize, float angle, float opacity) {
    // False tells the caller to draw the sprite instead, either for want of pixels or because the
    // renderer declined.
    if (picture.pixels.Empty()) return false;
    vengine::PicturePlacement place;
    place.anchor = ctx.camera.WorldToScreen(at);
    place.pivot = picture.pivot;
    place.size = {worldSize.x * ppu, worldSize.y * ppu};
    place.angle = angle;
    place.opacity = opacity;
    return ctx.renderer.DrawBlended(picture.pixels, place);
  };
  auto draw = [&](const vengine::Sprite& s, Vector2 at, Vector2 worldSize, float angle, Color tint, float angleStep) {
    const Vector2 px{worldSize.x * ppu, worldSize.y * ppu};
    const Vector2 anchor = ctx.camera.WorldToScreen(at);
    // The rectangle needs positive sizes, so mirroring travels in the flip flags. A width of -40
    // with pivot 0.5 becomes 40 pixels wide, starts 20 left of the anchor and is flipped.
    const vengine::RectF dst{anchor.x - s.pivot.x * std::fabs(px.x), anchor.y - s.pivot.y * std::fabs(px.y),
                             std::fabs(px.x), std::fabs(px.y)};
    vengine::DrawParams p;
    p.angle = angle;
    p.pivot = s.pivot;
    p.tint = tint;
    p.flipX = px.x < 0;
    p.flipY = px.y < 0;
    p.angleStep = angleStep;
    ctx.renderer.DrawSprite(s, dst, p);
  };

  // The flag comes before the fade check and the parts: it stays when the vehicle has faded away,
  // and the ghost is drawn over it.
  const Picture& flagPicture = PictureOf(_looks.size());
  const Vector2 flagSize{flagPicture.pixels.width() / flagPicture.pixelsPerUnit,
                         flagPicture.pixels.height() / flagPicture.pixelsPerUnit};
  if (!blend(flagPicture, FlagFoot(), flagSize, 0.0f, 1.0f)) {
    DefineArt(cache);
    if (const vengine::Sprite* flag = cache.Get(FlagSprite)) {
      draw(*flag, FlagFoot(), flag->worldSize(), 0.0f, {1.0f, 1.0f, 1.0f, FlagAlpha}, 0.0f);
    }
  }

  const float alpha = VehicleAlpha(t);
  if (alpha <= 0.0f) return;
  ghost->PosesAt(t, _poses);
  Color tint = Tint;
  tint.a = alpha;
  for (std::size_t i : _drawOrder) {
    const GhostPartLook& look = _looks[i];
    const Picture& picture = PictureOf(i);
    if (!picture.pixels.Empty()) {
      const Vector2 own{picture.pixels.width() / picture.pixelsPerUnit, picture.pixels.height() / picture.pixelsPerUnit};
      // A look without a positive size falls back to the picture's natural size in world units.
      const Vector2 base = (look.size.x > 0 && look.size.y > 0) ? look.size : own;
      if (blend(picture, {_poses[i].x, _poses[i].y}, {base.x * look.scale.x, base.y * look.scale.y}, _poses[i].angle,
                alpha / Alpha)) {
        continue;
      }
    }
    // The fallback defines the sprite on first need. A part with neither a cached sprite nor a way
    // to define one is skipped, and the others are still drawn.
    if (!cache.Has(look.sprite)) {
      if (!look.define) continue;
      cache.Define(look.sprite, look.define());
    }
    const vengine::Sprite* s = cache.GetGrey(look.sprite);
    if (!s) continue;
    // The same size rule as for the painted picture, so a part keeps its size whichever route
    // draws it.
    const Vector2 base = (look.size.x > 0 && look.size.y > 0) ? look.size : s->worldSize();
    draw(*s, {_poses[i].x, _poses[i].y}, {base.x * look.scale.x, base.y * look.scale.y}, _poses[i].angle, tint,
         look.wheel ? WheelAngleStep : BodyAngleStep);
  }
}

}  // namespace Velmora
