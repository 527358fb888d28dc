/*
 * Reacts to the press itself, not to the click, and stays silent without a button on the object,
 * while it is not interactable, or with no sound named.
 */
#include "game/ui/widgets/BtnClickEvent.h"

#include "engine/core/SceneObject.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/ui/Button.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"

namespace Velmora {

void BtnClickEvent::OnPointerDown(vengine::PointerEventData&) {
  auto* button = GetComponent<vengine::Button>();
  if (!button || !button->IsInteractable() || soundName.empty()) return;
  if (GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, soundName);
}

}  // namespace Velmora
