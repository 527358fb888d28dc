/*
 * Drives one audio source for the sound module and reports when its sound is over. The accessors
 * reach the source through Source(), which creates it on first use. Play, Stop, Pause and Resume
 * first cancel any running fade, then act at once or start a routine that changes the volume frame
 * by frame. Update watches for a source that has run out or a bound entity that has gone, and
 * raises the reset handler, which leads back to Reset. The isPause flag ties the two halves
 * together: it keeps Update from taking a paused source for a finished one.
 */
#include "game/audio/VelmoraSoundAgentHelper.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Velmora {

using vengine::AudioClip;
using vengine::AudioSource;
using vengine::Routine;

void VelmoraSoundAgentHelper::Awake() { Initialise(); }

// Runs from Awake or from Source(), whichever comes first; the guard makes the second run do
// nothing. An audio source already on the object is reused before a new one is added.
void VelmoraSoundAgentHelper::Initialise() {
  if (m_AudioSource) return;
  m_CachedTransform = &transform();
  m_AudioSource = GetComponent<AudioSource>();
  if (!m_AudioSource) m_AudioSource = sceneObject().AddComponent<AudioSource>();
  m_AudioSource->SetPlayOnAwake(false);
  m_AudioSource->SetRolloffMode(vengine::AudioRolloffMode::Custom);
}

AudioSource* VelmoraSoundAgentHelper::Source() const {
  // Created in Awake; an agent made on an inactive object gets it on first use.
  if (!m_AudioSource) const_cast<VelmoraSoundAgentHelper*>(this)->Initialise();
  return m_AudioSource;
}

vengine::Transform* VelmoraSoundAgentHelper::CachedTransform() const {
  // Called for its side effect: Initialise sets the transform together with the source.
  Source();
  return m_CachedTransform;
}

bool VelmoraSoundAgentHelper::IsPlaying() const { return Source()->isPlaying(); }

float VelmoraSoundAgentHelper::Length() const {
  const auto& clip = Source()->clip();
  return clip ? clip->length() : 0.0f;
}

float VelmoraSoundAgentHelper::Time() const { return Source()->time(); }
void VelmoraSoundAgentHelper::SetTime(float seconds) { Source()->SetTime(seconds); }
bool VelmoraSoundAgentHelper::Mute() const { return Source()->mute(); }
void VelmoraSoundAgentHelper::SetMute(bool mute) { Source()->SetMute(mute); }
bool VelmoraSoundAgentHelper::Loop() const { return Source()->loop(); }
void VelmoraSoundAgentHelper::SetLoop(bool loop) { Source()->SetLoop(loop); }

// The module counts priority upwards (higher wins), the audio source downwards (0 wins).
int VelmoraSoundAgentHelper::Priority() const { return 128 - Source()->priority(); }
// The same subtraction works both ways: priority 28 goes to the source as 100, and 128 - 100 reads
// back as 28.
void VelmoraSoundAgentHelper::SetPriority(int priority) { Source()->SetPriority(128 - priority); }

float VelmoraSoundAgentHelper::Volume() const { return Source()->volume(); }
void VelmoraSoundAgentHelper::SetVolume(float volume) { Source()->SetVolume(volume); }
float VelmoraSoundAgentHelper::Pitch() const { return Source()->pitch(); }
void VelmoraSoundAgentHelper::SetPitch(float pitch) { Source()->SetPitch(pitch); }
float VelmoraSoundAgentHelper::PanStereo() const { return Source()->panStereo(); }
void VelmoraSoundAgentHelper::SetPanStereo(float pan) { Source()->SetPanStereo(pan); }
float VelmoraSoundAgentHelper::SpatialBlend() const { return Source()->spatialBlend(); }
void VelmoraSoundAgentHelper::SetSpatialBlend(float blend) { Source()->SetSpatialBlend(blend); }
float VelmoraSoundAgentHelper::MaxDistance() const { return Source()->maxDistance(); }
void VelmoraSoundAgentHelper::SetMaxDistance(float metres) { Source()->SetMaxDistance(metres); }
float VelmoraSoundAgentHelper::DopplerLevel() const { return Source()->dopplerLevel(); }
void VelmoraSoundAgentHelper::SetDopplerLevel(float level) { Source()->SetDopplerLevel(level); }
const std::string& VelmoraSoundAgentHelper::AudioMixerGroup() const { return Source()->outputAudioMixerGroup(); }
void VelmoraSoundAgentHelper::SetAudioMixerGroup(std::string group) {
  Source()->SetOutputAudioMixerGroup(std::move(group));
}

// There is one handler slot, so a second subscription replaces the first.
void VelmoraSoundAgentHelper::SubscribeResetSoundAgent(ResetSoundAgentHandler handler) {
  m_ResetSoundAgentEventHandler = std::move(handler);
}

void VelmoraSoundAgentHelper::UnsubscribeResetSoundAgent() { m_ResetSoundAgentEventHandler = nullptr; }

void VelmoraSoundAgentHelper::RaiseResetSoundAgent() {
  if (!m_ResetSoundAgentEventHandler) return;
  auto handler = m_ResetSoundAgentEventHandler;  // the handler resets us; keep it alive meanwhile
  handler();
}

// --- Fades ---------------------------------------------------------------------------------

Routine VelmoraSoundAgentHelper::FadeToVolume(float targetVolume, float duration) {
  // The fade is linear from the volume at the start. Going from 0 to 0.8 over 0.5 s with frames of
  // 0.1 s, the second step has t = 0.2 and sets 0.8 * 0.4 = 0.32. A long frame that carries t past
  // the end is held at the target by the min.
  float t = 0.0f;
  const float start = Source()->volume();
  while (true) {
    co_await vengine::WaitEndOfFrame();
    // Tested before the division, so a duration of zero or less never reaches t / duration.
    if (t >= duration) break;
    t += vengine::Time::unscaledDeltaTime();
    Source()->SetVolume(start + (targetVolume - start) * std::min(t / duration, 1.0f));
  }
  // Lands exactly on the target, and is the only volume change when the duration is zero or less.
  Source()->SetVolume(targetVolume);
}

// The volume is left at 0, as in PauseAfterFade. Resume brings back the saved volume after a
// pause; after a stop a new one has to come through SetVolume.
Routine VelmoraSoundAgentHelper::StopAfterFade(float fadeOutSeconds) {
  co_await FadeToVolume(0.0f, fadeOutSeconds);
  Source()->Stop();
}

Routine VelmoraSoundAgentHelper::PauseAfterFade(float fadeOutSeconds) {
  co_await FadeToVolume(0.0f, fadeOutSeconds);
  Source()->Pause();
}

void VelmoraSoundAgentHelper::StartFade(Routine routine) { StartRoutine(std::move(routine)); }

// Ends every routine of this component, which is enough because fades are the only routines it
// starts.
void VelmoraSoundAgentHelper::StopFades() { StopAllRoutines(); }

void VelmoraSoundAgentHelper::Play(float fadeInSeconds) {
  StopFades();
  Source()->Play();
  if (fadeInSeconds > 0.0f) {
    // The current volume is the target of the fade-in, so it is read before being set to 0.
    // Callers have to set the volume before Play, not after it.
    const float volume = Source()->volume();
    Source()->SetVolume(0.0f);
    StartFade(FadeToVolume(volume, fadeInSeconds));
  }
}

void VelmoraSoundAgentHelper::Stop(float fadeOutSeconds) {
  StopFades();
  isPause = false;  // a stopped sound is over, even if it was paused first
  // On an inactive object the stop happens at once instead of depending on a routine.
  if (fadeOutSeconds > 0.0f && sceneObject().activeInHierarchy()) {
    StartFade(StopAfterFade(fadeOutSeconds));
  } else {
    Source()->Stop();
  }
}

void VelmoraSoundAgentHelper::Pause(float fadeOutSeconds) {
  StopFades();
  // Saved before a fade-out lowers it, because Resume uses it as its target.
  m_VolumeWhenPause = Source()->volume();
  if (fadeOutSeconds > 0.0f && sceneObject().activeInHierarchy()) {
    StartFade(PauseAfterFade(fadeOutSeconds));
  } else {
    Source()->Pause();
  }
  // Set at once, even while the fade-out is still running, so Update is already held off when the
  // source falls silent.
  isPause = true;
}

void VelmoraSoundAgentHelper::Resume(float fadeInSeconds) {
  StopFades();
  Source()->UnPause();
  if (fadeInSeconds > 0.0f) {
    // Starts from the current volume, which is 0 once a faded pause has finished.
    StartFade(FadeToVolume(m_VolumeWhenPause, fadeInSeconds));
  } else {
    Source()->SetVolume(m_VolumeWhenPause);
  }
  isPause = false;
}

// Empties the agent for its next sound. The reset handler and isPauseGame are left as they are and
// carry over.
void VelmoraSoundAgentHelper::Reset() {
  StopFades();
  CachedTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  // Without a clip Update no longer sees a finished sound, so an idle agent does not raise the
  // reset again every frame.
  Source()->SetClip(nullptr);
  m_BindingEntityLogic.reset();
  _hasBindingEntity = false;
  m_VolumeWhenPause = 0.0f;
  isPause = false;
}

bool VelmoraSoundAgentHelper::SetSoundAsset(const std::any& soundAsset) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The stored
  // type must be exactly a shared_ptr to AudioClip; on false the previous clip stays.
  const auto* clip = std::any_cast<std::shared_ptr<AudioClip>>(&soundAsset);
  if (!clip || !*clip) return false;
  Source()->SetClip(*clip);
  return true;
}

bool VelmoraSoundAgentHelper::BindingAvailable() const {
  vengine::SceneObject* entity = m_BindingEntityLogic.get();
  return entity && !entity->isDestroyed() && entity->activeInHierarchy();
}

void VelmoraSoundAgentHelper::SetBindingEntity(vengine::SceneObject* entity) {
  m_BindingEntityLogic = entity;
  // Kept apart from the reference so that Update can tell a lost entity from no binding at all;
  // BindingAvailable is false for both.
  _hasBindingEntity = entity != nullptr;
  if (entity) {
    CachedTransform()->SetPosition(entity->transform().position());
    return;
  }
  // Binding to null hands the agent back at once.
  RaiseResetSoundAgent();
}

void VelmoraSoundAgentHelper::SetWorldPosition(vengine::Vector3 worldPosition) {
  CachedTransform()->SetPosition(worldPosition);
}

void VelmoraSoundAgentHelper::Update() {
  // A source that stopped while the app was in the background may only look stopped; wait
  // until the app is back and check again.
  if (!Source()->isPlaying() && Source()->clip() && m_ResetSoundAgentEventHandler && !isPause &&
      !isPauseGame) {
    RaiseResetSoundAgent();
    // The handler may have reset this agent, so the binding is not looked at in this frame.
    return;
  }
  if (_hasBindingEntity) {
    if (BindingAvailable()) {
      CachedTransform()->SetPosition(m_BindingEntityLogic->transform().position());
    } else {
      // An entity that is merely inactive counts as gone too, and ends the sound.
      RaiseResetSoundAgent();
    }
  }
}

}  // namespace Velmora
