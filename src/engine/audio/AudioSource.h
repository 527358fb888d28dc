#pragma once
// A component that plays one AudioClip through one OpenAL source.
//
// Levels: volume 0..1 (gain; a muted source keeps its volume and plays silently), pitch > 0
// (playback-rate factor: 2 is an octave up and half as long). Placement: panStereo -1 (left)
// .. 1 (right) for the 2D part, spatialBlend 0 (2D, panned) .. 1 (3D, at the object's world
// position relative to the listener, attenuated over minDistance..maxDistance metres by the
// roll-off mode). dopplerLevel scales the velocity OpenAL sees (0 = no Doppler shift).
// priority 0 (most important) .. 256 is kept for whoever decides which sources to drop;
// OpenAL itself has no priorities.
//
// Without an open AudioDevice the source still keeps time: a playing source's position
// advances with real time times pitch and a non-looping one stops at the clip's end, so game
// logic that waits for sounds to finish behaves the same in every run mode.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vengine {

class AudioClip;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return _clip; }
  /// Setting a clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// True while playing (false when stopped, paused or at the end of a non-looping clip).
  bool isPlaying() const;
  bool isPaused() const { return _state == State::Paused; }

  /// Playback position in seconds within the clip. Set before Play to start further in.
  float time() const;
  void SetTime(float seconds);

  float volume() const { return _volume; }
  void SetVolume(float volume);
  float pitch() const { return _pitch; }
  void SetPitch(float pitch);
  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  bool mute() const { return _mute; }
  void SetMute(bool mute);
  int priority() const { return _priority; }
  void SetPriority(int priority);
  float panStereo() const { return _panStereo; }
  void SetPanStereo(float pan);
  float spatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float blend);
  float minDistance() const { return _minDistance; }
  void SetMinDistance(float metres);
  float maxDistance() const { return _maxDistance; }
  void SetMaxDistance(float metres);
  float dopplerLevel() const { return _dopplerLevel; }
  void SetDopplerLevel(float level);
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }
  /// The name of the mixer bus this source feeds. All buses end in the one device output.
  const std::string& outputAudioMixerGroup() const { return _outputGroup; }
  void SetOutputAudioMixerGroup(std::string group) { _outputGroup = std::move(group); }

  AudioRolloffMode rolloffMode() const { return _rolloffMode; }
  void SetRolloffMode(AudioRolloffMode mode);
  /// Gain over distance for the Custom mode: keys (distance / maxDistance, gain), sorted by x,
  /// evaluated piecewise linearly and held flat outside the keys. Default: 1 at 0 down to 0 at 1.
  void SetCustomRolloffCurve(std::vector<Vector2> keys);
  const std::vector<Vector2>& customRolloffCurve() const { return _customCurve; }

  /// Pushes the position, velocity and distance gain to OpenAL (done every LateUpdate).
  void ApplyPlacement();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped = 0, Playing = 1, Paused = 2 };
  using Clock = std::chrono::steady_clock;

  /// The OpenAL source on the current device (created on demand), 0 without a device.
  unsigned int Source();
  void ApplyGain();
  void ApplyAll();
  float DistanceGain(float distance) const;
  float VirtualTime() const;

  std::shared_ptr<AudioClip> _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _mute = false;
  int _priority = 128;
  float _panStereo = 0.0f;
  float _spatialBlend = 0.0f;
  float _minDistance = 1.0f;
  float _maxDistance = 500.0f;
  float _dopplerLevel = 1.0f;
  bool _playOnAwake = true;
  std::string _outputGroup;
  AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
  std::vector<Vector2> _customCurve{{0.0f, 1.0f}, {1.0f, 0.0f}};

  State _state = State::Stopped;
  float _startTime = 0.0f;  // position to start from at the next Play

  // OpenAL side.
  unsigned int _source = 0;
  std::uint32_t _sourceGeneration = 0;
  float _distanceGain = 1.0f;
  Vector3 _lastWorldPosition{};
  bool _hasLastPosition = false;

  // Device-less clock: position = _virtualOffset + (now - _virtualSince) * pitch while playing.
  float _virtualOffset = 0.0f;
  Clock::time_point _virtualSince{};
};

}  // namespace vengine
