/*
 * Runs one pickup from touch to return. OnEnable arms the item, OnTriggerEnter2D offers it to a
 * collector and starts the rise and fade, and the end of the fade fires OnCollected. _touched
 * blocks further pickups and _deleted blocks a second callback; both are cleared at the next
 * enable, so a pooled object can be reused.
 */
#include "game/world/CollectableItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/ObjectPool.h"
#include "game/audio/SoundExtension.h"
#include "engine/framework/sound/SoundComponent.h"

namespace Velmora {

void CollectableItem::SetParts(vengine::SpriteRenderer* sprite, vengine::Collider2D* collider) {
  _sprite = sprite;
  _collider = collider;
}

void CollectableItem::OnEnable() {
  // Taken (again) from its pool: fresh look, armed trigger.
  KillAnimations();
  if (_sprite) {
    _sprite->transform().SetLocalPosition({0, 0, 0});
    _sprite->color = vengine::Color::White();
  }
  _deleted = false;
  _touched = false;
  if (_collider) _collider->SetEnabled(true);
}

// An item put away in mid-animation must not have its sprite moved or faded any further.
void CollectableItem::OnDisable() { KillAnimations(); }

void CollectableItem::KillAnimations() {
  if (_rise) _rise->Kill();
  if (_fade) _fade->Kill();
  _rise.reset();
  _fade.reset();
}

void CollectableItem::OnTriggerEnter2D(vengine::Collider2D& other) {
  if (_touched || other.tag() != "Player") return;
  // Whichever part of the vehicle arrives first takes the item, and the vehicle credits it; a
  // touch by something no collector owns (a loose piece outside any vehicle) leaves it lying.
  IItemCollector* collector = other.sceneObject().GetComponentInParent<IItemCollector>();
  // A collector that refuses leaves _touched false and the trigger on, so the item can still be
  // taken later.
  if (!collector || !collector->Collect(*this)) return;
  _touched = true;
  if (GameEntry::Sound) {
    SoundExtension::PlaySound(*GameEntry::Sound,
                              _itemType == CollectableItemType::Fuel ? Constant::Sound::Fuel : Constant::Sound::Coin);
  }
  if (_collider) _collider->SetEnabled(false);
  auto finish = [this] {
    if (_deleted) return;
    _deleted = true;
    if (OnCollected) OnCollected(*this);
  };
  // With no picture there is no fade to wait for, so the callback fires at once.
  if (!_sprite) {
    finish();
    return;
  }
  vengine::SpriteRenderer* sprite = _sprite;
  auto& tweens = world().tweens();
  _rise = tweens.To<float>([sprite] { return sprite->transform().localPosition().y; },
                           [sprite](float y) {
                             auto p = sprite->transform().localPosition();
                             sprite->transform().SetLocalPosition({p.x, y, p.z});
                           },
                           1.5f, 1.0f);
  // OutBack overshoots the height of 1.5 a little before settling on it.
  _rise->SetEase(vengine::Ease::OutBack).SetLink(lifeLink());
  _fade = tweens.To<float>([sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, 0.0f, 1.0f);
  // Only the fade reports the end; the rise lasts the same 1 s. The link matters because finish
  // uses this item.
  _fade->SetLink(lifeLink()).OnComplete(finish);
}

void CollectableItem::Depose() {
  if (auto* marker = GetComponent<Kettleby::PooledObject>(); marker && marker->Pool) {
    marker->Pool->ReturnObject(&sceneObject());
  } else {
    // An item without a pool is only switched off, not destroyed.
    sceneObject().SetActive(false);
  }
}

}  // namespace Velmora
