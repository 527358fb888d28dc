/*
 * Gives the sound module the factory for the game's agent helper, then adds the three groups.
 */
#include "game/audio/VelmoraSoundGroups.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/framework/sound/SoundManager.h"
#include "game/audio/SoundConstant.h"
#include "game/audio/VelmoraSoundAgentHelper.h"

namespace Velmora {

bool AddVelmoraSoundGroups(vengine::SoundManager& soundComponent) {
  // Installed before the groups, so that agents created for them get this helper.
  soundComponent.SetSoundAgentHelperFactory(
      [](vengine::SceneObject& agentObject) -> vengine::SoundAgentHelperBase* {
        return agentObject.AddComponent<VelmoraSoundAgentHelper>();
      });
  bool ok = soundComponent.AddSoundGroup(Constant::SoundGroup::Music, 2, false, false, 0.3f);
  // The call stands left of && so that one failed group does not keep the next from being tried.
  ok = soundComponent.AddSoundGroup(Constant::SoundGroup::Sound, 12, false, false, 1.0f) && ok;
  ok = soundComponent.AddSoundGroup(Constant::SoundGroup::UISound, 4, false, false, 1.0f) && ok;
  return ok;
}

}  // namespace Velmora
