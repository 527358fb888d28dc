/*
 * Starts sounds on a pool of agents and routes stop, pause and resume to the agent that carries a
 * given serial id. PlaySound picks an agent, hands it the asset, then applies the parameters and
 * starts it. Mute and volume are stored here, and agents are told to refresh when either changes.
 */
#include "engine/framework/sound/SoundGroup.h"

#include <algorithm>

#include "engine/framework/sound/SoundAgentHelperBase.h"

namespace vengine {

SoundGroup::SoundGroup(std::string name, bool avoidBeingReplacedBySamePriority, bool mute, float volume)
    : _name(std::move(name)),
      _avoidBeingReplacedBySamePriority(avoidBeingReplacedBySamePriority),
      _mute(mute),
      _volume(std::clamp(volume, 0.0f, 1.0f)) {}

void SoundGroup::SetMute(bool mute) {
  _mute = mute;
  for (auto& a : _agents) a->RefreshMute();
}

void SoundGroup::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  for (auto& a : _agents) a->RefreshVolume();
}

// The new agent is refreshed at once, since the group's mute and volume may have been set before
// it joined.
SoundAgent& SoundGroup::AddSoundAgent(SoundAgentHelperBase& helper) {
  _agents.push_back(std::make_unique<SoundAgent>(*this, helper));
  SoundAgent& agent = *_agents.back();
  agent.RefreshMute();
  agent.RefreshVolume();
  return agent;
}

// Serial id 0 marks an agent with no sound, so a search for 0 must find nothing rather than return
// a free agent.
SoundAgent* SoundGroup::FindAgent(int serialId) const {
  if (serialId == 0) return nullptr;
  for (const auto& a : _agents) {
    if (a->serialId() == serialId) return a.get();
  }
  return nullptr;
}

SoundAgent* SoundGroup::ChooseAgent(int priority) const {
  // A free agent first: nothing assigned, or its sound is over and it is not merely paused.
  for (const auto& a : _agents) {
    if (a->serialId() == 0 || (!a->IsPlaying() && !a->IsPaused())) return a.get();
  }
  // The lowest priority is taken, then the lowest set order. With agents at priorities 3, 1 and 1
  // and set orders 5, 9 and 7, a request of priority 2 skips the first and takes the one with
  // order 7. A request of priority 1 gets null if the group protects equals.
  SoundAgent* candidate = nullptr;
  for (const auto& a : _agents) {
    const int p = a->Priority();
    const bool replaceable = p < priority || (p == priority && !_avoidBeingReplacedBySamePriority);
    if (!replaceable) continue;
    if (!candidate || p < candidate->Priority() ||
        (p == candidate->Priority() && a->setOrder() < candidate->setOrder())) {
      candidate = a.get();
    }
  }
  return candidate;
}

SoundAgent* SoundGroup::PlaySound(int serialId, std::any asset, const PlaySoundParams& params, std::uint64_t order,
                                  PlaySoundErrorCode& error) {
  if (_agents.empty()) {
    error = PlaySoundErrorCode::SoundGroupHasNoAgent;
    return nullptr;
  }
  SoundAgent* agent = ChooseAgent(params.priority);
  if (!agent) {
    error = PlaySoundErrorCode::IgnoredDueToLowPriority;
    return nullptr;
  }
  // The asset goes first because this step can be refused; the new serial id and parameters are
  // applied once it is accepted.
  if (!agent->SetSoundAsset(std::move(asset), order)) {
    error = PlaySoundErrorCode::SetSoundAssetFailure;
    return nullptr;
  }
  agent->SetSerialId(serialId);
  agent->SetTime(params.time);
  agent->SetMuteInSoundGroup(params.muteInSoundGroup);
  agent->SetLoop(params.loop);
  agent->SetPriority(params.priority);
  agent->SetVolumeInSoundGroup(params.volumeInSoundGroup);
  agent->SetPitch(params.pitch);
  agent->SetPanStereo(params.panStereo);
  agent->SetSpatialBlend(params.spatialBlend);
  agent->SetMaxDistance(params.maxDistance);
  agent->SetDopplerLevel(params.dopplerLevel);
  agent->Play(params.fadeInSeconds);
  return agent;
}

bool SoundGroup::StopSound(int serialId, float fadeOutSeconds) {
  SoundAgent* a = FindAgent(serialId);
  if (!a) return false;
  a->Stop(fadeOutSeconds);
  return true;
}

bool SoundGroup::PauseSound(int serialId, float fadeOutSeconds) {
  SoundAgent* a = FindAgent(serialId);
  if (!a) return false;
  a->Pause(fadeOutSeconds);
  return true;
}

bool SoundGroup::ResumeSound(int serialId, float fadeInSeconds) {
  SoundAgent* a = FindAgent(serialId);
  if (!a) return false;
  a->Resume(fadeInSeconds);
  return true;
}

void SoundGroup::StopAllLoadedSounds(float fadeOutSeconds) {
  for (auto& a : _agents) {
    if (a->serialId() != 0) a->Stop(fadeOutSeconds);
  }
}

}  // namespace vengine
