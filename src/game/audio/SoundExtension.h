#pragma once
// How game code plays music, sound effects and interface sounds, and changes group mute and
// volume (stored in the settings store and flushed at once).
//
//   SoundExtension::PlayMusic(sound, "bgm_menu");                 // cross-fades from the last track
//   SoundExtension::PlaySound(sound, "coin");
//   SoundExtension::PlayUISound(sound, "btn_click");
//   SoundExtension::Mute(sound, "Music", true);                   // writes "Setting.MusicMuted"
//
// Only one music track is tracked: PlayMusic fades the tracked one out over FadeVolumeDuration
// while the new one fades in over the same time.

#include <any>
#include <optional>
#include <string>
#include <string_view>

namespace vengine {
class SoundManager;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class ISoundSettings;

class SoundExtension {
 public:
  static constexpr float FadeVolumeDuration = 1.0f;

  /// The store Mute/SetVolume write to; null leaves the changes unsaved (with a warning).
  static void SetSettings(ISoundSettings* settings) { s_Settings = settings; }
  static ISoundSettings* Settings() { return s_Settings; }

  static std::optional<int> PlayMusic(vengine::SoundManager& soundComponent, std::string_view musicAssetName,
                                      std::any userData = {});
  static void StopMusic(vengine::SoundManager& soundComponent);
  static int PlaySound(vengine::SoundManager& soundComponent, std::string_view soundAssetName, bool loop = false,
                       float volume = 1.0f, vengine::SceneObject* bindingEntity = nullptr, std::any userData = {});
  static int PlayUISound(vengine::SoundManager& soundComponent, std::string_view soundAssetName,
                         std::any userData = {});

  static bool IsMuted(vengine::SoundManager& soundComponent, std::string_view soundGroupName);
  static void Mute(vengine::SoundManager& soundComponent, std::string_view soundGroupName, bool mute);
  static float GetVolume(vengine::SoundManager& soundComponent, std::string_view soundGroupName);
  static void SetVolume(vengine::SoundManager& soundComponent, std::string_view soundGroupName, float volume);

  /// At launch: for "Music", "Sound", "UISound" in that order applies the stored mute flag
  /// (default false) and volume (defaults 0.3, 1.0, 1.0) through Mute and SetVolume, which
  /// write them back and flush the store. "Music"'s own mute flag is set directly first.
  static void ApplyStoredSoundSettings(vengine::SoundManager& soundComponent);

  /// The serial id of the tracked music, empty when none.
  static std::optional<int> MusicSerialId() { return s_MusicSerialId; }
  /// Forgets the tracked music (a new sound module, tests).
  static void ForgetMusic() { s_MusicSerialId.reset(); }

 private:
  static inline std::optional<int> s_MusicSerialId;
  static inline ISoundSettings* s_Settings = nullptr;
};

}  // namespace Velmora
