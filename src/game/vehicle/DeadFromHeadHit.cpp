/*
 * Decides when the driver is down from what the head touches. Collision callbacks keep a list of
 * the colliders in contact, and both a new contact and every physics step pass through the same
 * test. The first one that counts loosens the neck and reports the death; enabling the head again
 * restores the stored limits and clears the list.
 */
#include "game/vehicle/DeadFromHeadHit.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/devtools/GMComponent.h"

namespace Velmora {

void DeadFromHeadHit::Awake() {
  _headHinge = GetComponent<vengine::HingeJoint2D>();
  if (vengine::HingeJoint2D* hinge = _headHinge.get()) {
    // Stored before Die can widen them, since OnEnable restores the hinge from these copies.
    _headLimits = hinge->limits();
    _headUsedLimits = hinge->useLimits();
  }
}

void DeadFromHeadHit::OnEnable() {
  IsDead = false;
  _touching.clear();
  if (vengine::HingeJoint2D* hinge = _headHinge.get()) {
    hinge->SetLimits(_headLimits);
    hinge->SetUseLimits(_headUsedLimits);
  }
}

bool DeadFromHeadHit::IsInvincible() {
  const GMComponent* gm = GameEntry::GM;
  return gm && gm->Enable() && gm->IsInvincible;
}

void DeadFromHeadHit::OnCollisionEnter2D(const vengine::Collision2D& collision) {
  if (!collision.collider) return;
  // One entry per collider, because an exit removes it whole and a repeated enter must not list it
  // twice.
  if (std::find(_touching.begin(), _touching.end(), collision.collider) == _touching.end()) {
    _touching.emplace_back(collision.collider);
  }
  OnHeadContact(*collision.collider);
}

void DeadFromHeadHit::OnCollisionExit2D(const vengine::Collision2D& collision) {
  std::erase_if(_touching, [&](const vengine::Ref<vengine::Collider2D>& c) { return !c || c.get() == collision.collider; });
}

// Tests lasting contacts again, as an enter comes only once: a head already resting on the road
// when invincibility is switched off still dies in the next step.
void DeadFromHeadHit::FixedUpdate() {
  std::erase_if(_touching, [](const vengine::Ref<vengine::Collider2D>& c) { return !c || !c->hasShape(); });
  // Loops over a copy, because OnDead may run code that changes _touching, for example by enabling
  // the head again.
  for (const auto& c : std::vector<vengine::Ref<vengine::Collider2D>>(_touching)) {
    if (const vengine::Collider2D* other = c.get()) OnHeadContact(*other);
  }
}

void DeadFromHeadHit::OnHeadContact(const vengine::Collider2D& other) {
  if (IsInvincible() || other.tag() != GroundTag || IsDead) return;
  Die();
}

void DeadFromHeadHit::Die() {
  // Set before the callback, so a contact handled during OnDead cannot start a second death.
  IsDead = true;
  if (vengine::HingeJoint2D* hinge = _headHinge.get()) {
    hinge->SetLimits({-90.0f, 90.0f});
    hinge->SetUseLimits(true);
  }
  if (vengine::SoundComponent* sound = GameEntry::Sound) SoundExtension::PlaySound(*sound, Constant::Sound::Dead, false, 1.0f);
  if (OnDead) OnDead();
}

}  // namespace Velmora
