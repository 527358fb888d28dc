/*
 * Connects the sound module to the other services in turn: groups, asset loader, then stored
 * settings. A missing resource or settings service skips only its own step.
 */
#include "game/audio/SoundSetup.h"

#include <memory>

#include "engine/framework/SettingComponent.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"
#include "game/audio/SettingSoundSettings.h"
#include "game/audio/SoundExtension.h"
#include "game/audio/VelmoraSoundGroups.h"

namespace Velmora {

bool SetUpGameSound() {
  vengine::SoundComponent* sound = GameEntry::Sound;
  if (!sound) {
    VelmoraLogger::LogWarning("Sound", "no sound module in the registry; the game plays silently");
    return false;
  }
  // The count check keeps a repeated call from adding the groups twice.
  if (sound->SoundGroupCount() == 0) AddVelmoraSoundGroups(*sound);
  if (GameEntry::Resource) sound->SetAssetLoader(vengine::ResourceSoundAssetLoader(*GameEntry::Resource));

  // Static so that the object outlives this call: SoundExtension gets only a raw pointer.
  static std::unique_ptr<SettingSoundSettings> s_settings;
  if (GameEntry::Setting) {
    s_settings = std::make_unique<SettingSoundSettings>(*GameEntry::Setting);
    SoundExtension::SetSettings(s_settings.get());
  } else {
    SoundExtension::SetSettings(nullptr);
  }
  SoundExtension::ForgetMusic();

  return true;
}

}  // namespace Velmora
