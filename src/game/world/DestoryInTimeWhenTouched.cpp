/*
 * A collision with a collider tagged "Player" starts a countdown in FixedUpdate. When it runs out,
 * the _beginDestory callbacks run and Update takes over, fading the sprite and mesh before
 * destroying the object. OnEnable refills the countdown and restores the full colour.
 */
#include "game/world/DestoryInTimeWhenTouched.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Velmora {

void DestoryInTimeWhenTouched::OnEnable() {
  _timeInterval = _destoryTime;
  if (_sprite) _sprite->color = vengine::Color::White();
  if (_mesh) _mesh->color = vengine::Color::White();
}

void DestoryInTimeWhenTouched::OnCollisionEnter2D(const vengine::Collision2D& collision) {
  if (collision.collider && collision.collider->tag() == "Player") _touched = true;
}

void DestoryInTimeWhenTouched::FixedUpdate() {
  if (!_touched) return;
  _timeInterval -= vengine::Time::fixedDeltaTime();
  if (_timeInterval > 0.0f) return;
  for (auto& callback : _beginDestory) {
    if (callback) callback();
  }
  _fading = true;
  _fadeTime = 0.0f;
  _touched = false;
}

void DestoryInTimeWhenTouched::Update() {
  if (!_fading) return;
  _fadeTime += vengine::Time::deltaTime();
  // Lerps from the alpha already reduced, not from the starting one: at 0.5 s a frame halves what
  // is left, and at 1 s it reaches 0.
  if (_sprite) _sprite->color.a = vengine::Mathf::Lerp(_sprite->color.a, 0.0f, _fadeTime / 1.0f);
  if (_mesh) _mesh->color.a = vengine::Mathf::Lerp(_mesh->color.a, 0.0f, _fadeTime / 1.0f);
  if (_fadeTime >= 1.0f) {
    _fading = false;
    world().Destroy(&sceneObject());
  }
}

}  // namespace Velmora
