#pragma once
// The adapter a sound agent plays through. The sound module owns one helper per agent, sets
// its properties before each play and drives Play/Stop/Pause/Resume; the helper owns the
// engine audio source and decides how fades, positioning and "finished" work. When the helper
// finds that its sound is over (finished, or the entity it follows is gone) it raises
// ResetSoundAgent and the module takes the agent back.

#include <any>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vengine {

class SceneObject;

class SoundAgentHelperBase : public Component {
 public:
  using ResetSoundAgentHandler = std::function<void()>;

  virtual bool IsPlaying() const = 0;
  /// Seconds of the sound asset, 0 without one.
  virtual float Length() const = 0;
  virtual float Time() const = 0;
  virtual void SetTime(float seconds) = 0;
  virtual bool Mute() const = 0;
  virtual void SetMute(bool mute) = 0;
  virtual bool Loop() const = 0;
  virtual void SetLoop(bool loop) = 0;
  /// The module's priority: higher is more important.
  virtual int Priority() const = 0;
  virtual void SetPriority(int priority) = 0;
  virtual float Volume() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual float Pitch() const = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual float PanStereo() const = 0;
  virtual void SetPanStereo(float pan) = 0;
  virtual float SpatialBlend() const = 0;
  virtual void SetSpatialBlend(float blend) = 0;
  virtual float MaxDistance() const = 0;
  virtual void SetMaxDistance(float metres) = 0;
  virtual float DopplerLevel() const = 0;
  virtual void SetDopplerLevel(float level) = 0;
  virtual const std::string& AudioMixerGroup() const = 0;
  virtual void SetAudioMixerGroup(std::string group) = 0;

  /// One subscriber at a time (the agent that owns this helper); an empty handler unsubscribes.
  virtual void SubscribeResetSoundAgent(ResetSoundAgentHandler handler) = 0;
  virtual void UnsubscribeResetSoundAgent() = 0;

  virtual void Play(float fadeInSeconds) = 0;
  virtual void Stop(float fadeOutSeconds) = 0;
  virtual void Pause(float fadeOutSeconds) = 0;
  virtual void Resume(float fadeInSeconds) = 0;
  /// Back to the unused state: no asset, no entity, at the origin.
  virtual void Reset() = 0;
  /// False when the loaded asset is not something this helper can play.
  virtual bool SetSoundAsset(const std::any& soundAsset) = 0;
  /// Follow the entity's position; null means "the entity is gone" and ends the sound.
  virtual void SetBindingEntity(SceneObject* entity) = 0;
  virtual void SetWorldPosition(Vector3 worldPosition) = 0;
  /// The application went to (true) or came back from (false) the background.
  virtual void SetApplicationPaused(bool paused) = 0;
};

}  // namespace vengine
