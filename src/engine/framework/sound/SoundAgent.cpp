/*
 * Holds the bookkeeping for one sound and passes playback on to its helper. Mute and volume are
 * kept here relative to the group, and the helper only receives the combined result, so a change
 * in the group takes effect through RefreshMute and RefreshVolume. SetSoundAsset starts from a
 * Reset, so serial id, user data, mute and volume must be set after it. Reset also runs when the
 * helper raises its reset callback.
 */
#include "engine/framework/sound/SoundAgent.h"

#include <algorithm>

#include "engine/framework/sound/SoundAgentHelperBase.h"
#include "engine/framework/sound/SoundGroup.h"

namespace vengine {

SoundAgent::SoundAgent(SoundGroup& group, SoundAgentHelperBase& helper) : _group(group), _helper(helper), _helperAlive(&helper) {
  _helper.SubscribeResetSoundAgent([this] { Reset(); });
  _helper.Reset();
}

SoundAgent::~SoundAgent() {
  // The handler captures `this`, so it must not outlive the agent. The helper may be destroyed
  // first, hence the check through `_helperAlive` instead of using `_helper`.
  if (SoundAgentHelperBase* h = _helperAlive.get(); h && !h->isDestroyed()) h->UnsubscribeResetSoundAgent();
}

bool SoundAgent::IsPlaying() const { return _helper.IsPlaying(); }
float SoundAgent::Length() const { return _helper.Length(); }
float SoundAgent::Time() const { return _helper.Time(); }
void SoundAgent::SetTime(float seconds) { _helper.SetTime(seconds); }

void SoundAgent::SetMuteInSoundGroup(bool mute) {
  _muteInSoundGroup = mute;
  RefreshMute();
}

bool SoundAgent::Loop() const { return _helper.Loop(); }
void SoundAgent::SetLoop(bool loop) { _helper.SetLoop(loop); }
int SoundAgent::Priority() const { return _helper.Priority(); }
void SoundAgent::SetPriority(int priority) { _helper.SetPriority(priority); }

void SoundAgent::SetVolumeInSoundGroup(float volume) {
  _volumeInSoundGroup = std::clamp(volume, 0.0f, 1.0f);
  RefreshVolume();
}

float SoundAgent::Pitch() const { return _helper.Pitch(); }
void SoundAgent::SetPitch(float pitch) { _helper.SetPitch(pitch); }
float SoundAgent::PanStereo() const { return _helper.PanStereo(); }
void SoundAgent::SetPanStereo(float pan) { _helper.SetPanStereo(pan); }
float SoundAgent::SpatialBlend() const { return _helper.SpatialBlend(); }
void SoundAgent::SetSpatialBlend(float blend) { _helper.SetSpatialBlend(blend); }
float SoundAgent::MaxDistance() const { return _helper.MaxDistance(); }
void SoundAgent::SetMaxDistance(float metres) { _helper.SetMaxDistance(metres); }
float SoundAgent::DopplerLevel() const { return _helper.DopplerLevel(); }
void SoundAgent::SetDopplerLevel(float level) { _helper.SetDopplerLevel(level); }

void SoundAgent::Play(float fadeInSeconds) {
  _paused = false;
  _helper.Play(fadeInSeconds);
}

void SoundAgent::Stop(float fadeOutSeconds) {
  _paused = false;
  _helper.Stop(fadeOutSeconds);
}

void SoundAgent::Pause(float fadeOutSeconds) {
  _paused = true;
  _helper.Pause(fadeOutSeconds);
}

void SoundAgent::Resume(float fadeInSeconds) {
  _paused = false;
  _helper.Resume(fadeInSeconds);
}

void SoundAgent::Reset() {
  // The asset is taken out first and released last, once the helper has been reset and the agent
  // is already free. A nested Reset from the releaser then finds no asset and cannot release it
  // twice.
  std::any asset = std::move(_asset);
  _asset.reset();
  _serialId = 0;
  _userData.reset();
  _paused = false;
  _muteInSoundGroup = false;
  _volumeInSoundGroup = 1.0f;
  _helper.Reset();
  if (asset.has_value() && _releaser) _releaser(asset);
}

bool SoundAgent::SetSoundAsset(std::any asset, std::uint64_t order) {
  Reset();
  // A refused asset is never stored, so the releaser does not run for it and the agent stays free.
  if (!_helper.SetSoundAsset(asset)) return false;
  _asset = std::move(asset);
  _setOrder = order;
  return true;
}

void SoundAgent::SetBindingEntity(SceneObject* entity) { _helper.SetBindingEntity(entity); }
void SoundAgent::SetWorldPosition(Vector3 position) { _helper.SetWorldPosition(position); }

void SoundAgent::RefreshMute() { _helper.SetMute(_group.mute() || _muteInSoundGroup); }
// Group volume 0.5 with a sound volume of 0.5 plays at 0.25.
void SoundAgent::RefreshVolume() { _helper.SetVolume(_group.volume() * _volumeInSoundGroup); }

}  // namespace vengine
