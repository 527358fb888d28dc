/*
 * Simulates and draws a small pool of dust puffs for one wheel. Update first ages and moves the
 * living puffs, then adds new ones if the effect is playing, the quality level allows dust and the
 * wheel is on the road. Because ageing comes first, puffs already in the air finish their fade
 * after Stop.
 */
#include "game/vehicle/WheelDust.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "game/app/QualityLevel.h"
#include "game/vehicle/GroundCheck.h"

namespace Velmora {

using vengine::Vector2;

WheelDust::WheelDust() { SetSortingLayer(vengine::SortingLayer::Effects); }

void WheelDust::Update() {
  const float dt = vengine::Time::deltaTime();
  for (Puff& p : _puffs) {
    p.age += dt;
    p.position += p.velocity * dt;
    p.velocity.y += 0.8f * dt;
    p.size += 0.25f * dt;
  }
  // Removing expired puffs here keeps age below life for those Draw sees, so its fade factor stays
  // above zero.
  _puffs.erase(std::remove_if(_puffs.begin(), _puffs.end(), [](const Puff& p) { return p.age >= p.life; }),
               _puffs.end());
  if (!_playing || !QualityLevel::WheelDust()) {
    // Dropping the fraction means a later start begins from zero instead of with a leftover puff.
    _carry = 0.0f;
    return;
  }
  // Puffs rise only where the wheel bites the road.
  const GroundCheck* probe = sceneObject().GetComponent<GroundCheck>();
  // A wheel object without a probe is treated as touching the road.
  if (probe && !probe->IsGrounded) {
    _carry = 0.0f;
    return;
  }
  // The carry collects fractions of a puff across frames: share 0.5 at 30 per second adds 0.25 per
  // 1/60 s frame, so one puff appears every fourth frame.
  _carry += std::clamp(rateOverTime, 0.0f, 1.0f) * maxRate * dt;
  const Vector2 centre = transform().position().XY();
  while (_carry >= 1.0f && _puffs.size() < 64) {
    _carry -= 1.0f;
    _seed = _seed * 1664525u + 1013904223u;
    // One random value in 0 to 1 drives speed, life and size together, so faster puffs are also
    // larger and live longer.
    const float r = static_cast<float>((_seed >> 8) & 0xFFFF) / 65535.0f;
    Puff p;
    p.position = centre + Vector2{-radius * 0.6f, -radius * 0.85f};
    p.velocity = {-1.2f - 1.5f * r, 0.4f + 0.8f * r};
    p.life = 0.45f + 0.3f * r;
    p.size = radius * (0.25f + 0.2f * r);
    _puffs.push_back(p);
  }
}

void WheelDust::Draw(vengine::RenderContext& ctx) {
  if (_puffs.empty()) return;
  vengine::SpriteCache& cache = ctx.renderer.sprites();
  constexpr const char* PuffSprite = "vehicle/dust";
  // The sprite is defined once per cache and drawn in white, so the tint below alone sets its
  // colour.
  if (!cache.Has(PuffSprite)) {
    vengine::SpriteDefinition d;
    d.width = d.height = 48;
    d.draw = [](vengine::PixelCanvas& c) {
      c.FillSdf({0, 0, 48, 48}, [](Vector2 p) { return vengine::PixelCanvas::SdCircle(p, {24, 24}, 16); },
                vengine::Paint::Solid(vengine::Color::White()), 14.0f);
    };
    cache.Define(PuffSprite, d);
  }
  const vengine::Sprite* sprite = cache.Get(PuffSprite);
  if (!sprite) return;
  const float ppu = ctx.camera.pixelsPerUnit();
  for (const Puff& p : _puffs) {
    const Vector2 s = ctx.camera.WorldToScreen(p.position);
    // A puff's size is half its drawn width: 0.2 at 80 pixels per unit gives a 32 pixel square.
    const float half = p.size * ppu;
    vengine::DrawParams params;
    params.tint = vengine::WithAlpha(color, color.a * (1.0f - p.age / p.life));
    ctx.renderer.DrawSprite(*sprite, {s.x - half, s.y - half, 2 * half, 2 * half}, params);
  }
}

}  // namespace Velmora
