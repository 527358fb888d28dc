#pragma once
// How one sound is played: where it starts, how loud within its group, how it is placed.

namespace vengine {

struct PlaySoundParams {
  static constexpr int DefaultPriority = 0;
  static constexpr float DefaultMaxDistance = 100.0f;

  /// Start position in seconds within the clip.
  float time = 0.0f;
  /// Silenced on its own, whatever the group's mute flag says.
  bool muteInSoundGroup = false;
  bool loop = false;
  /// Higher is more important: a full group replaces its least important sound for a more
  /// important one (an equal one too, unless the group avoids it).
  int priority = DefaultPriority;
  /// 0..1, multiplied by the group's volume.
  float volumeInSoundGroup = 1.0f;
  /// Seconds to rise from silence to the volume; 0 starts at full volume.
  float fadeInSeconds = 0.0f;
  float pitch = 1.0f;
  /// -1 left .. 1 right.
  float panStereo = 0.0f;
  /// 0 plain 2D .. 1 fully placed at the sound's world position.
  float spatialBlend = 0.0f;
  /// Metres at which a spatial sound has faded out.
  float maxDistance = DefaultMaxDistance;
  float dopplerLevel = 1.0f;
};

}  // namespace vengine
