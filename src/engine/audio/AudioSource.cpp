/*
 * Turns a component's playback settings into the state of one OpenAL source and runs a
 * steady-clock estimate beside it, which answers for position and end of clip when no source
 * exists. Setters store the value first and touch OpenAL only if the held source name belongs to
 * the current device generation. Play creates a name when needed through Source, which pushes
 * every stored setting to it. Placement ends in the gain: ApplyPlacement works out the distance
 * factor, then ApplyGain combines it with volume and mute.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vengine {

AudioSource::AudioSource() = default;

// After a reopen the same number may name another object's source, so only a name of the current
// generation is deleted. OnDestroy zeroes the name, which leaves nothing to do here.
AudioSource::~AudioSource() {
  if (_source != 0 && AudioDevice::IsOpen() && _sourceGeneration == AudioDevice::Generation()) {
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
  }
  _source = 0;
}

unsigned int AudioSource::Source() {
  if (!AudioDevice::IsOpen()) return 0;
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) return _source;
  _source = 0;
  // Clears any earlier error, so the check below reports only on alGenSources.
  alGetError();
  alGenSources(1, &_source);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("AudioSource: the device has no free source left");
    _source = 0;
    return 0;
  }
  // Must be set before ApplyAll: the placement and gain steps skip a source whose generation
  // differs.
  _sourceGeneration = AudioDevice::Generation();
  // Positions are sent as offsets from the listener, not as world coordinates.
  alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
  ApplyAll();
  return _source;
}

void AudioSource::ApplyAll() {
  if (_source == 0) return;
  alSourcei(_source, AL_BUFFER, _clip ? static_cast<ALint>(_clip->BufferName()) : 0);
  alSourcef(_source, AL_PITCH, _pitch);
  alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
  ApplyPlacement();
}

void AudioSource::ApplyGain() {
  if (_source == 0 || _sourceGeneration != AudioDevice::Generation()) return;
  alSourcef(_source, AL_GAIN, _mute ? 0.0f : _volume * _distanceGain);
}

// With the default curve and a maximum of 500, a distance of 125 gives x = 0.25 and a gain of
// 0.75. The other modes return 1 because OpenAL attenuates them itself. A maximum of 0 reads the
// curve at x = 1.
float AudioSource::DistanceGain(float distance) const {
  if (_rolloffMode != AudioRolloffMode::Custom || _customCurve.empty()) return 1.0f;
  const float x = _maxDistance > 0.0f ? distance / _maxDistance : 1.0f;
  if (x <= _customCurve.front().x) return _customCurve.front().y;
  for (std::size_t i = 1; i < _customCurve.size(); ++i) {
    const Vector2 a = _customCurve[i - 1];
    const Vector2 b = _customCurve[i];
    if (x <= b.x) {
      const float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
      return a.y + (b.y - a.y) * t;
    }
  }
  return _customCurve.back().y;
}

void AudioSource::ApplyPlacement() {
  // Relative to the listener: the 2D part sits on a unit circle in front of the listener by
  // the pan, the 3D part is the object's offset from the listener; spatialBlend mixes them.
  const Vector3 world = transform().position();
  const Vector3 offset = world - AudioDevice::ListenerPosition();
  const float pan = std::clamp(_panStereo, -1.0f, 1.0f);
  // Pan 0.6 gives (0.6, 0, -0.8): the length stays 1, so panning alone does not change the
  // distance.
  const Vector3 panned{pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan))};
  const float b = std::clamp(_spatialBlend, 0.0f, 1.0f);
  const Vector3 rel = panned * (1.0f - b) + offset * b;

  Vector3 velocity{};
  const float dt = Time::unscaledDeltaTime();
  // Speed comes from the movement since the last call; the first call and a zero time step give
  // none.
  if (_hasLastPosition && dt > 0.0f) velocity = (world - _lastWorldPosition) / dt;
  _lastWorldPosition = world;
  _hasLastPosition = true;

  const float distance = offset.Length();
  // Fades the curve in with the blend: a curve gain of 0.2 at blend 0.5 gives 1 - 0.8 * 0.5 = 0.6.
  _distanceGain = b > 0.0f ? 1.0f + (DistanceGain(distance) - 1.0f) * b : 1.0f;

  if (_source == 0 || _sourceGeneration != AudioDevice::Generation()) return;
  alSource3f(_source, AL_POSITION, rel.x, rel.y, rel.z);
  const Vector3 v = velocity * (_dopplerLevel * b);
  alSource3f(_source, AL_VELOCITY, v.x, v.y, v.z);
  alSourcef(_source, AL_REFERENCE_DISTANCE, std::max(0.0001f, _minDistance));
  // Keeps the range from inverting when the minimum is set above the maximum.
  alSourcef(_source, AL_MAX_DISTANCE, std::max(_minDistance, _maxDistance));
  switch (_rolloffMode) {
    case AudioRolloffMode::Logarithmic:
      alSourcei(_source, AL_DISTANCE_MODEL, AL_INVERSE_DISTANCE_CLAMPED);
      // The blend doubles as roll-off factor, so at 0 the distance model attenuates nothing.
      alSourcef(_source, AL_ROLLOFF_FACTOR, b);
      break;
    case AudioRolloffMode::Linear:
      alSourcei(_source, AL_DISTANCE_MODEL, AL_LINEAR_DISTANCE_CLAMPED);
      alSourcef(_source, AL_ROLLOFF_FACTOR, b);
      break;
    case AudioRolloffMode::Custom:
      alSourcef(_source, AL_ROLLOFF_FACTOR, 0.0f);  // the curve is applied in the gain
      break;
  }
  ApplyGain();
}

// From offset 2, three seconds at pitch 2 give 8; in a 5-second clip that is 3 when looping and 5
// when not. Without a clip, or with an empty one, the answer is 0.
float AudioSource::VirtualTime() const {
  float t = _virtualOffset;
  if (_state == State::Playing) {
    t += std::chrono::duration<float>(Clock::now() - _virtualSince).count() * _pitch;
  }
  const float len = _clip ? _clip->length() : 0.0f;
  if (len <= 0.0f) return 0.0f;
  if (_loop) return std::fmod(t, len);
  return std::min(t, len);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // OpenAL refuses a new buffer on a playing or paused source, so stopping comes first.
  Stop();
  _clip = std::move(clip);
  _startTime = 0.0f;
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) {
    alSourcei(_source, AL_BUFFER, _clip ? static_cast<ALint>(_clip->BufferName()) : 0);
  }
}

void AudioSource::Play() {
  if (!_clip) return;
  const float start = std::clamp(_startTime, 0.0f, std::max(0.0f, _clip->length()));
  // The start position serves one Play; the next begins at 0 unless SetTime is called again.
  _startTime = 0.0f;
  _state = State::Playing;
  // The clock starts whether or not a source can be had, so playback is still timed without one.
  _virtualOffset = start;
  _virtualSince = Clock::now();
  if (const unsigned int src = Source()) {
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(_clip->BufferName()));
    ApplyPlacement();
    alSourcePlay(src);
    if (start > 0.0f) alSourcef(src, AL_SEC_OFFSET, start);
  }
}

void AudioSource::Stop() {
  _state = State::Stopped;
  _virtualOffset = 0.0f;
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) alSourceStop(_source);
}

void AudioSource::Pause() {
  if (_state != State::Playing) return;
  // Read before the state changes, since VirtualTime adds the elapsed time only while Playing.
  _virtualOffset = VirtualTime();
  _state = State::Paused;
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) alSourcePause(_source);
}

void AudioSource::UnPause() {
  if (_state != State::Paused) return;
  _state = State::Playing;
  // Counting restarts here, which leaves the paused time out of the position.
  _virtualSince = Clock::now();
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) alSourcePlay(_source);
}

// _state stays Playing after a clip runs out, so the end is found by asking OpenAL or, without a
// source, by comparing the clock with the length.
bool AudioSource::isPlaying() const {
  if (_state != State::Playing || !_clip) return false;
  if (_source != 0 && AudioDevice::IsOpen() && _sourceGeneration == AudioDevice::Generation()) {
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  if (_loop) return true;
  return VirtualTime() < _clip->length();
}

float AudioSource::time() const {
  if (!_clip) return 0.0f;
  if (_state == State::Stopped) return _startTime;
  if (_source != 0 && AudioDevice::IsOpen() && _sourceGeneration == AudioDevice::Generation()) {
    ALfloat seconds = 0.0f;
    alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  return VirtualTime();
}

// While stopped this only stores where the next Play begins. The limit is the current clip's
// length, so the clip has to be set first; without one the result is 0.
void AudioSource::SetTime(float seconds) {
  const float len = _clip ? _clip->length() : 0.0f;
  const float t = std::clamp(seconds, 0.0f, len);
  if (_state == State::Stopped) {
    _startTime = t;
    return;
  }
  _virtualOffset = t;
  _virtualSince = Clock::now();
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) alSourcef(_source, AL_SEC_OFFSET, t);
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
  // Keep the device-less clock continuous across the rate change.
  if (_state == State::Playing) {
    // Banks the elapsed time at the old rate: after 4 seconds at pitch 1, a switch to 2 would
    // otherwise count them as 8.
    _virtualOffset = VirtualTime();
    _virtualSince = Clock::now();
  }
  _pitch = std::clamp(pitch, 0.01f, 3.0f);
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) alSourcef(_source, AL_PITCH, _pitch);
}

void AudioSource::SetLoop(bool loop) {
  if (_state == State::Playing && !loop) {
    // Folds finished laps away: 12 seconds into a looping 5-second clip the offset becomes 2.
    // Unfolded, the clock would be capped at 5 and the clip would count as over.
    _virtualOffset = VirtualTime();
    _virtualSince = Clock::now();
  }
  _loop = loop;
  if (_source != 0 && _sourceGeneration == AudioDevice::Generation()) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyGain();
}

void AudioSource::SetPriority(int priority) { _priority = std::clamp(priority, 0, 256); }

void AudioSource::SetPanStereo(float pan) {
  _panStereo = std::clamp(pan, -1.0f, 1.0f);
  ApplyPlacement();
}

void AudioSource::SetSpatialBlend(float blend) {
  _spatialBlend = std::clamp(blend, 0.0f, 1.0f);
  ApplyPlacement();
}

void AudioSource::SetMinDistance(float metres) {
  _minDistance = std::max(0.0f, metres);
  ApplyPlacement();
}

void AudioSource::SetMaxDistance(float metres) {
  _maxDistance = std::max(0.0f, metres);
  ApplyPlacement();
}

void AudioSource::SetDopplerLevel(float level) {
  _dopplerLevel = std::clamp(level, 0.0f, 5.0f);
  ApplyPlacement();
}

void AudioSource::SetRolloffMode(AudioRolloffMode mode) {
  _rolloffMode = mode;
  ApplyPlacement();
}

void AudioSource::SetCustomRolloffCurve(std::vector<Vector2> keys) {
  // DistanceGain stops at the first key at or beyond x, so it needs ascending keys.
  std::sort(keys.begin(), keys.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
  _customCurve = std::move(keys);
  ApplyPlacement();
}

void AudioSource::OnEnable() {
  // Runs on every enable, and OnDisable stops the source, so re-enabling plays from the beginning.
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  // Object and listener movement matter only to the 3D part; a purely 2D source is placed again by
  // its setters and Play.
  if (_state == State::Playing && _spatialBlend > 0.0f) ApplyPlacement();
}

void AudioSource::OnDestroy() {
  if (_source != 0 && AudioDevice::IsOpen() && _sourceGeneration == AudioDevice::Generation()) {
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
  }
  _source = 0;
}

}  // namespace vengine
