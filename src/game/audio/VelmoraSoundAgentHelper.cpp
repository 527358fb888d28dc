#include "game/audio/VelmoraSoundAgentHelper.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Velmora {

using velmora::AudioClip;
using velmora::AudioSource;
using velmora::Routine;

void VelmoraSoundAgentHelper::Awake() {
  m_CachedTransform = &transform();
  m_AudioSource = GetComponent<AudioSource>();
  if (!m_AudioSource) m_AudioSource = sceneObject().AddComponent<AudioSource>();
  m_AudioSource->SetPlayOnAwake(false);
  m_AudioSource->SetRolloffMode(velmora::AudioRolloffMode::Custom);
}

bool VelmoraSoundAgentHelper::IsPlaying() const { return m_AudioSource->isPlaying(); }

float VelmoraSoundAgentHelper::Length() const {
  const auto& clip = m_AudioSource->clip();
  return clip ? clip->length() : 0.0f;
}

float VelmoraSoundAgentHelper::Time() const { return m_AudioSource->time(); }
void VelmoraSoundAgentHelper::SetTime(float seconds) { m_AudioSource->SetTime(seconds); }
bool VelmoraSoundAgentHelper::Mute() const { return m_AudioSource->mute(); }
void VelmoraSoundAgentHelper::SetMute(bool mute) { m_AudioSource->SetMute(mute); }
bool VelmoraSoundAgentHelper::Loop() const { return m_AudioSource->loop(); }
void VelmoraSoundAgentHelper::SetLoop(bool loop) { m_AudioSource->SetLoop(loop); }

// The module counts priority upwards (higher wins), the audio source downwards (0 wins).
int VelmoraSoundAgentHelper::Priority() const { return 128 - m_AudioSource->priority(); }
void VelmoraSoundAgentHelper::SetPriority(int priority) { m_AudioSource->SetPriority(128 - priority); }

float VelmoraSoundAgentHelper::Volume() const { return m_AudioSource->volume(); }
void VelmoraSoundAgentHelper::SetVolume(float volume) { m_AudioSource->SetVolume(volume); }
float VelmoraSoundAgentHelper::Pitch() const { return m_AudioSource->pitch(); }
void VelmoraSoundAgentHelper::SetPitch(float pitch) { m_AudioSource->SetPitch(pitch); }
float VelmoraSoundAgentHelper::PanStereo() const { return m_AudioSource->panStereo(); }
void VelmoraSoundAgentHelper::SetPanStereo(float pan) { m_AudioSource->SetPanStereo(pan); }
float VelmoraSoundAgentHelper::SpatialBlend() const { return m_AudioSource->spatialBlend(); }
void VelmoraSoundAgentHelper::SetSpatialBlend(float blend) { m_AudioSource->SetSpatialBlend(blend); }
float VelmoraSoundAgentHelper::MaxDistance() const { return m_AudioSource->maxDistance(); }
void VelmoraSoundAgentHelper::SetMaxDistance(float metres) { m_AudioSource->SetMaxDistance(metres); }
float VelmoraSoundAgentHelper::DopplerLevel() const { return m_AudioSource->dopplerLevel(); }
void VelmoraSoundAgentHelper::SetDopplerLevel(float level) { m_AudioSource->SetDopplerLevel(level); }
const std::string& VelmoraSoundAgentHelper::AudioMixerGroup() const { return m_AudioSource->outputAudioMixerGroup(); }
void VelmoraSoundAgentHelper::SetAudioMixerGroup(std::string group) {
  m_AudioSource->SetOutputAudioMixerGroup(std::move(group));
}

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
  float t = 0.0f;
  const float start = m_AudioSource->volume();
  while (true) {
    co_await velmora::WaitEndOfFrame();
    if (t >= duration) break;
    t += velmora::Time::unscaledDeltaTime();
    m_AudioSource->SetVolume(start + (targetVolume - start) * std::min(t / duration, 1.0f));
  }
  m_AudioSource->SetVolume(targetVolume);
}

Routine VelmoraSoundAgentHelper::StopAfterFade(float fadeOutSeconds) {
  co_await FadeToVolume(0.0f, fadeOutSeconds);
  m_AudioSource->Stop();
}

Routine VelmoraSoundAgentHelper::PauseAfterFade(float fadeOutSeconds) {
  co_await FadeToVolume(0.0f, fadeOutSeconds);
  m_AudioSource->Pause();
}

void VelmoraSoundAgentHelper::StartFade(Routine routine) { StartRoutine(std::move(routine)); }

void VelmoraSoundAgentHelper::StopFades() { StopAllRoutines(); }

void VelmoraSoundAgentHelper::Play(float fadeInSeconds) {
  StopFades();
  m_AudioSource->Play();
  if (fadeInSeconds > 0.0f) {
    const float volume = m_AudioSource->volume();
    m_AudioSource->SetVolume(0.0f);
    StartFade(FadeToVolume(volume, fadeInSeconds));
  }
}

void VelmoraSoundAgentHelper::Stop(float fadeOutSeconds) {
  StopFades();
  isPause = false;  // a stopped sound is over, even if it was paused first
  if (fadeOutSeconds > 0.0f && sceneObject().activeInHierarchy()) {
    StartFade(StopAfterFade(fadeOutSeconds));
  } else {
    m_AudioSource->Stop();
  }
}

void VelmoraSoundAgentHelper::Pause(float fadeOutSeconds) {
  StopFades();
  m_VolumeWhenPause = m_AudioSource->volume();
  if (fadeOutSeconds > 0.0f && sceneObject().activeInHierarchy()) {
    StartFade(PauseAfterFade(fadeOutSeconds));
  } else {
    m_AudioSource->Pause();
  }
  isPause = true;
}

void VelmoraSoundAgentHelper::Resume(float fadeInSeconds) {
  StopFades();
  m_AudioSource->UnPause();
  if (fadeInSeconds > 0.0f) {
    StartFade(FadeToVolume(m_VolumeWhenPause, fadeInSeconds));
  } else {
    m_AudioSource->SetVolume(m_VolumeWhenPause);
  }
  isPause = false;
}

void VelmoraSoundAgentHelper::Reset() {
  StopFades();
  m_CachedTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
  m_AudioSource->SetClip(nullptr);
  m_BindingEntityLogic.reset();
  _hasBindingEntity = false;
  m_VolumeWhenPause = 0.0f;
  isPause = false;
}

bool VelmoraSoundAgentHelper::SetSoundAsset(const std::any& soundAsset) {
  const auto* clip = std::any_cast<std::shared_ptr<AudioClip>>(&soundAsset);
  if (!clip || !*clip) return false;
  m_AudioSource->SetClip(*clip);
  return true;
}

bool VelmoraSoundAgentHelper::BindingAvailable() const {
  velmora::SceneObject* entity = m_BindingEntityLogic.get();
  return entity && !entity->isDestroyed() && entity->activeInHierarchy();
}

void VelmoraSoundAgentHelper::SetBindingEntity(velmora::SceneObject* entity) {
  m_BindingEntityLogic = entity;
  _hasBindingEntity = entity != nullptr;
  if (entity) {
    m_CachedTransform->SetPosition(entity->transform().position());
    return;
  }
  RaiseResetSoundAgent();
}

void VelmoraSoundAgentHelper::SetWorldPosition(velmora::Vector3 worldPosition) {
  m_CachedTransform->SetPosition(worldPosition);
}

void VelmoraSoundAgentHelper::Update() {
  // A source that stopped while the app was in the background may only look stopped; wait
  // until the app is back and check again.
  if (!m_AudioSource->isPlaying() && m_AudioSource->clip() && m_ResetSoundAgentEventHandler && !isPause &&
      !isPauseGame) {
    RaiseResetSoundAgent();
    return;
  }
  if (_hasBindingEntity) {
    if (BindingAvailable()) {
      m_CachedTransform->SetPosition(m_BindingEntityLogic->transform().position());
    } else {
      RaiseResetSoundAgent();
    }
  }
}

}  // namespace Velmora
