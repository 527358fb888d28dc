/*
 * Runs one sign through its cycle of label, celebration and return to the pool. SetParts connects
 * the pieces, SetMiles writes the text, the player's trigger contact starts the celebration, and
 * Depose undoes it so that the same object can serve again further along the road.
 */
#include "game/world/MilestoneSignboard.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Animator.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/ObjectPool.h"
#include "game/audio/SoundExtension.h"
#include "game/world/WorldText.h"

namespace Velmora {

// Keeps plain pointers without owning them. Each may be null; the methods below check before use.
void MilestoneSignboard::SetParts(WorldText* miles, vengine::SceneObject* effect, vengine::Animator* animator) {
  _miles = miles;
  _eff = effect;
  _anim = animator;
}

void MilestoneSignboard::SetMiles(int mile) {
  if (_miles) _miles->text = fmt::format("{}M", mile);
}

void MilestoneSignboard::OnTriggerEnter2D(vengine::Collider2D& other) {
  // The flag makes further contacts do nothing until Depose clears it.
  if (_finished || other.tag() != "Player") return;
  if (_anim) _anim->SetBool("Passed", true);
  if (_eff) _eff->SetActive(true);
  if (GameEntry::Sound) SoundExtension::PlaySound(*GameEntry::Sound, Constant::Sound::Fireworks);
  _finished = true;
}

// The state is reset before the object goes back, so the next user of the pooled sign gets it with
// the effect hidden and ready to celebrate.
void MilestoneSignboard::Depose() {
  _finished = false;
  if (_eff) _eff->SetActive(false);
  if (_anim) _anim->SetBool("Passed", false);
  if (auto* marker = GetComponent<Kettleby::PooledObject>(); marker && marker->Pool) {
    marker->Pool->ReturnObject(&sceneObject());
  } else {
    // A sign that belongs to no pool is just switched off.
    sceneObject().SetActive(false);
  }
}

}  // namespace Velmora
