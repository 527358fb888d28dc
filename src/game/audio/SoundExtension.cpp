/*
 * Turns the game's sound calls into engine requests with fixed groups, priorities and fades, and
 * keeps group mute and volume in step with the settings store. Music is tracked through one static
 * serial id, so a new track can fade out the last. Changes to a group reach the sound module first
 * and are then saved, if a store has been set. Launch uses the same path, reading stored values
 * and passing them through Mute and SetVolume.
 */
#include "game/audio/SoundExtension.h"

#include <fmt/format.h>

#include <array>

#include "engine/framework/sound/PlaySoundParams.h"
#include "engine/framework/sound/SoundManager.h"
#include "game/app/AssetUtil.h"
#include "game/app/VelmoraLogger.h"
#include "game/audio/ISoundSettings.h"
#include "game/audio/SoundConstant.h"

namespace Velmora {

namespace {

constexpr int kMusicPriority = 64;

// Returns null for an empty name without asking the module; callers also handle null for a name it
// does not know.
vengine::SoundGroup* FindGroup(vengine::SoundManager& module, std::string_view name) {
  if (name.empty()) return nullptr;
  return module.GetSoundGroup(std::string(name));
}

// A failed flush is logged and otherwise ignored, so the change stays in effect in the running
// game.
void SaveSettings(ISoundSettings& settings) {
  if (!settings.Save()) VelmoraLogger::LogWarning("Sound", "the settings store could not be flushed");
}

}  // namespace

std::optional<int> SoundExtension::PlayMusic(vengine::SoundManager& soundComponent, std::string_view musicAssetName,
                                             std::any userData) {
  // Must come before PlaySound, because the serial id of the old track is overwritten below and
  // could then no longer be stopped.
  StopMusic(soundComponent);
  vengine::PlaySoundParams params;
  params.priority = kMusicPriority;
  params.loop = true;
  params.volumeInSoundGroup = 1.0f;
  // Equal to the fade-out in StopMusic, so the two tracks overlap for one second.
  params.fadeInSeconds = FadeVolumeDuration;
  params.spatialBlend = 0.0f;
  s_MusicSerialId = soundComponent.PlaySound(AssetUtil::GetMusicAsset(musicAssetName), Constant::SoundGroup::Music,
                                             AssetPriority::MusicAsset, params, std::move(userData));
  return s_MusicSerialId;
}

void SoundExtension::StopMusic(vengine::SoundManager& soundComponent) {
  if (!s_MusicSerialId) return;
  soundComponent.StopSound(*s_MusicSerialId, FadeVolumeDuration);
  // Forgotten as soon as the fade-out is requested, so a second call does not stop the same track
  // again.
  s_MusicSerialId.reset();
}

int SoundExtension::PlaySound(vengine::SoundManager& soundComponent, std::string_view soundAssetName, bool loop,
                              float volume, vengine::SceneObject* bindingEntity, std::any userData) {
  vengine::PlaySoundParams params;
  params.priority = 0;
  params.loop = loop;
  params.volumeInSoundGroup = volume;
  params.spatialBlend = 0.0f;
  const std::string asset = AssetUtil::GetSoundAsset(soundAssetName);
  const std::string group(Constant::SoundGroup::Sound);
  // With a binding entity the overload that takes it is used; otherwise the sound is played
  // without one.
  if (bindingEntity) {
    return soundComponent.PlaySound(asset, group, AssetPriority::SoundAsset, params, bindingEntity, std::move(userData));
  }
  return soundComponent.PlaySound(asset, group, AssetPriority::SoundAsset, params, std::move(userData));
}

int SoundExtension::PlayUISound(vengine::SoundManager& soundComponent, std::string_view soundAssetName,
                                std::any userData) {
  vengine::PlaySoundParams params;
  params.priority = 0;
  params.loop = false;
  params.volumeInSoundGroup = 1.0f;
  params.spatialBlend = 0.0f;
  return soundComponent.PlaySound(AssetUtil::GetUISoundAsset(soundAssetName), Constant::SoundGroup::UISound,
                                  AssetPriority::UISoundAsset, params, std::move(userData));
}

bool SoundExtension::IsMuted(vengine::SoundManager& soundComponent, std::string_view soundGroupName) {
  vengine::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  // An unknown group counts as muted, in line with GetVolume, which reports 0.0 for it.
  return group ? group->mute() : true;
}

// An unknown group is neither changed nor saved. Without a store the group is still muted or
// unmuted, but the choice lasts no longer than the group itself.
void SoundExtension::Mute(vengine::SoundManager& soundComponent, std::string_view soundGroupName, bool mute) {
  vengine::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  if (!group) return;
  group->SetMute(mute);
  if (!s_Settings) {
    VelmoraLogger::LogWarning("Sound", fmt::format("no settings store: mute of '{}' is not saved", soundGroupName));
    return;
  }
  s_Settings->SetBool(fmt::format("Setting.{0}Muted", soundGroupName), mute);
  SaveSettings(*s_Settings);
}

float SoundExtension::GetVolume(vengine::SoundManager& soundComponent, std::string_view soundGroupName) {
  vengine::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  return group ? group->volume() : 0.0f;
}

void SoundExtension::SetVolume(vengine::SoundManager& soundComponent, std::string_view soundGroupName, float volume) {
  vengine::SoundGroup* group = FindGroup(soundComponent, soundGroupName);
  if (!group) return;
  group->SetVolume(volume);
  if (!s_Settings) {
    VelmoraLogger::LogWarning("Sound", fmt::format("no settings store: volume of '{}' is not saved", soundGroupName));
    return;
  }
  // Stores the requested value under a key built from the group name: "Music" gives
  // "Setting.MusicVolume".
  s_Settings->SetFloat(fmt::format("Setting.{0}Volume", soundGroupName), volume);
  SaveSettings(*s_Settings);
}

void SoundExtension::ApplyStoredSoundSettings(vengine::SoundManager& soundComponent) {
  struct Defaults {
    std::string_view group;
    float volume;
  };
  // The volumes are used when nothing is stored yet: a first launch sets Music to 0.3 and the
  // other two groups to 1.0.
  constexpr std::array<Defaults, 3> kGroups{{{Constant::SoundGroup::Music, 0.3f},
                                             {Constant::SoundGroup::Sound, 1.0f},
                                             {Constant::SoundGroup::UISound, 1.0f}}};
  if (!s_Settings) {
    VelmoraLogger::LogWarning("Sound", "no settings store: the sound groups keep their built-in settings");
    return;
  }
  for (const auto& g : kGroups) {
    const bool muted = s_Settings->GetBool(fmt::format("Setting.{0}Muted", g.group), false);
    if (g.group == std::string_view(Constant::SoundGroup::Music)) {
      if (vengine::SoundGroup* music = FindGroup(soundComponent, g.group)) music->SetMute(muted);
    }
    // Mute and SetVolume each save, so with all three groups present this loop flushes the store
    // six times and leaves the defaults written in it.
    Mute(soundComponent, g.group, muted);
    SetVolume(soundComponent, g.group, s_Settings->GetFloat(fmt::format("Setting.{0}Volume", g.group), g.volume));
  }
}

}  // namespace Velmora
