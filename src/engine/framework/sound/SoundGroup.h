#pragma once
// A named set of agents sharing a mute flag and a volume ("Music", "Sound", ...). A sound
// played in a full group takes the agent of the least important sound (the oldest among
// equals) when it is more important, or equally important and the group allows that.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/sound/PlaySoundParams.h"
#include "engine/framework/sound/SoundAgent.h"

namespace vengine {

enum class PlaySoundErrorCode {
  Unknown = 0,
  SoundGroupNotExist = 1,
  SoundGroupHasNoAgent = 2,
  LoadAssetFailure = 3,
  IgnoredDueToLowPriority = 4,
  SetSoundAssetFailure = 5,
};

class SoundGroup {
 public:
  SoundGroup(std::string name, bool avoidBeingReplacedBySamePriority, bool mute, float volume);
  SoundGroup(const SoundGroup&) = delete;
  SoundGroup& operator=(const SoundGroup&) = delete;

  const std::string& name() const { return _name; }
  int soundAgentCount() const { return static_cast<int>(_agents.size()); }
  bool avoidBeingReplacedBySamePriority() const { return _avoidBeingReplacedBySamePriority; }
  void SetAvoidBeingReplacedBySamePriority(bool avoid) { _avoidBeingReplacedBySamePriority = avoid; }
  bool mute() const { return _mute; }
  /// Applies to every agent at once.
  void SetMute(bool mute);
  float volume() const { return _volume; }
  /// 0..1; applies to every agent at once.
  void SetVolume(float volume);

  SoundAgent& AddSoundAgent(SoundAgentHelperBase& helper);
  const std::vector<std::unique_ptr<SoundAgent>>& agents() const { return _agents; }
  SoundAgent* FindAgent(int serialId) const;

  /// Puts the asset on an agent, applies the parameters and starts it. Null with `error` set
  /// when no agent could take it or the helper refused the asset (the asset is not kept then).
  SoundAgent* PlaySound(int serialId, std::any asset, const PlaySoundParams& params, std::uint64_t order,
                        PlaySoundErrorCode& error);
  bool StopSound(int serialId, float fadeOutSeconds);
  bool PauseSound(int serialId, float fadeOutSeconds);
  bool ResumeSound(int serialId, float fadeInSeconds);
  void StopAllLoadedSounds(float fadeOutSeconds);

 private:
  SoundAgent* ChooseAgent(int priority) const;

  std::string _name;
  bool _avoidBeingReplacedBySamePriority;
  bool _mute;
  float _volume;
  std::vector<std::unique_ptr<SoundAgent>> _agents;
};

}  // namespace vengine
