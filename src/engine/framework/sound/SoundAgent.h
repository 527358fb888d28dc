#pragma once
// One voice of a sound group: a helper (and its audio source) plus what the module knows
// about the sound it plays now — serial id, asset, the group-relative volume and mute.

#include <any>
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {

class SoundGroup;
class SoundAgentHelperBase;
class SceneObject;

class SoundAgent {
 public:
  using AssetReleaser = std::function<void(const std::any&)>;

  SoundAgent(SoundGroup& group, SoundAgentHelperBase& helper);
  ~SoundAgent();
  SoundAgent(const SoundAgent&) = delete;
  SoundAgent& operator=(const SoundAgent&) = delete;

  SoundGroup& soundGroup() const { return _group; }
  SoundAgentHelperBase& helper() const { return _helper; }
  /// The sound now held by this agent; 0 when the agent is free.
  int serialId() const { return _serialId; }
  void SetSerialId(int id) { _serialId = id; }
  /// When the current sound was assigned (a monotonically growing counter), for replacement order.
  std::uint64_t setOrder() const { return _setOrder; }
  const std::any& userData() const { return _userData; }
  void SetUserData(std::any data) { _userData = std::move(data); }

  bool IsPlaying() const;
  bool IsPaused() const { return _paused; }
  float Length() const;
  float Time() const;
  void SetTime(float seconds);
  bool MuteInSoundGroup() const { return _muteInSoundGroup; }
  void SetMuteInSoundGroup(bool mute);
  bool Loop() const;
  void SetLoop(bool loop);
  int Priority() const;
  void SetPriority(int priority);
  float VolumeInSoundGroup() const { return _volumeInSoundGroup; }
  void SetVolumeInSoundGroup(float volume);
  float Pitch() const;
  void SetPitch(float pitch);
  float PanStereo() const;
  void SetPanStereo(float pan);
  float SpatialBlend() const;
  void SetSpatialBlend(float blend);
  float MaxDistance() const;
  void SetMaxDistance(float metres);
  float DopplerLevel() const;
  void SetDopplerLevel(float level);

  void Play(float fadeInSeconds = 0.0f);
  void Stop(float fadeOutSeconds = 0.0f);
  void Pause(float fadeOutSeconds = 0.0f);
  void Resume(float fadeInSeconds = 0.0f);
  /// Frees the agent: releases the asset, forgets the serial id, resets the helper.
  void Reset();

  /// Hands the asset to the helper; the agent releases it when it is reset.
  bool SetSoundAsset(std::any asset, std::uint64_t order);
  void SetBindingEntity(SceneObject* entity);
  void SetWorldPosition(Vector3 position);

  /// Re-applies the group's mute and volume.
  void RefreshMute();
  void RefreshVolume();

  void SetAssetReleaser(AssetReleaser releaser) { _releaser = std::move(releaser); }

 private:
  SoundGroup& _group;
  SoundAgentHelperBase& _helper;
  Ref<SoundAgentHelperBase> _helperAlive;
  int _serialId = 0;
  std::uint64_t _setOrder = 0;
  std::any _asset;
  std::any _userData;
  bool _muteInSoundGroup = false;
  float _volumeInSoundGroup = 1.0f;
  bool _paused = false;
  AssetReleaser _releaser;
};

}  // namespace vengine
