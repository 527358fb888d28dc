#pragma once
// The game's sound agent helper: one audio source per agent, fades as per-frame routines,
// following a bound entity, and handing the agent back when its sound is over.
//
// Fades run at the end of each frame on real (unscaled) time, so a fade started while the
// game is frozen (pause, settlement) still completes and the agent is not held forever.

#include <any>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/framework/sound/SoundAgentHelperBase.h"

namespace vengine {
class AudioSource;
class Transform;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class VelmoraSoundAgentHelper : public vengine::SoundAgentHelperBase {
 public:
  bool IsPlaying() const override;
  float Length() const override;
  float Time() const override;
  void SetTime(float seconds) override;
  bool Mute() const override;
  void SetMute(bool mute) override;
  bool Loop() const override;
  void SetLoop(bool loop) override;
  int Priority() const override;
  void SetPriority(int priority) override;
  float Volume() const override;
  void SetVolume(float volume) override;
  float Pitch() const override;
  void SetPitch(float pitch) override;
  float PanStereo() const override;
  void SetPanStereo(float pan) override;
  float SpatialBlend() const override;
  void SetSpatialBlend(float blend) override;
  float MaxDistance() const override;
  void SetMaxDistance(float metres) override;
  float DopplerLevel() const override;
  void SetDopplerLevel(float level) override;
  const std::string& AudioMixerGroup() const override;
  void SetAudioMixerGroup(std::string group) override;

  void SubscribeResetSoundAgent(ResetSoundAgentHandler handler) override;
  void UnsubscribeResetSoundAgent() override;

  void Play(float fadeInSeconds) override;
  void Stop(float fadeOutSeconds) override;
  void Pause(float fadeOutSeconds) override;
  void Resume(float fadeInSeconds) override;
  void Reset() override;
  bool SetSoundAsset(const std::any& soundAsset) override;
  void SetBindingEntity(vengine::SceneObject* entity) override;
  void SetWorldPosition(vengine::Vector3 worldPosition) override;
  void SetApplicationPaused(bool paused) override { isPauseGame = paused; }

  vengine::AudioSource& audioSource() const { return *Source(); }
  bool IsPausedByCall() const { return isPause; }
  bool IsApplicationPaused() const { return isPauseGame; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Initialise();
  vengine::AudioSource* Source() const;
  vengine::Transform* CachedTransform() const;
  vengine::Routine FadeToVolume(float targetVolume, float duration);
  vengine::Routine StopAfterFade(float fadeOutSeconds);
  vengine::Routine PauseAfterFade(float fadeOutSeconds);
  void StartFade(vengine::Routine routine);
  void StopFades();
  void RaiseResetSoundAgent();
  bool BindingAvailable() const;

  vengine::Transform* m_CachedTransform = nullptr;
  vengine::AudioSource* m_AudioSource = nullptr;
  vengine::Ref<vengine::SceneObject> m_BindingEntityLogic;
  bool _hasBindingEntity = false;
  float m_VolumeWhenPause = 0.0f;
  ResetSoundAgentHandler m_ResetSoundAgentEventHandler;
  bool isPause = false;
  bool isPauseGame = false;
};

}  // namespace Velmora
